#pragma once
// Runs glyphcrate-cli with arguments and collects its exit status and output.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace glyph::test {

struct CliRun {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
  long peakKiB = 0;  // the most memory the program held resident
  std::vector<std::string> lines() const;  // out, split at line ends
};

CliRun RunCli(const std::vector<std::string>& args);

// `list`, then `list --json`, of first and of second, each file alone: what each printed.
std::vector<std::pair<CliRun, CliRun>> ListEach(const std::string& first, const std::string& second);

// text with every mention of path replaced by "FILE": the output of two files compared.
std::string WithoutPath(std::string text, const std::string& path);

// What a shell command (a reference tool, a pipe into glyphcrate-cli) printed on standard
// output, and on standard error too when withErrors; nullopt when it could not be run.
std::optional<std::string> ShellOutput(const std::string& command, bool withErrors);

}  // namespace glyph::test
