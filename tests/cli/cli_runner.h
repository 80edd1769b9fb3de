#pragma once
// Runs glyphcrate-cli with arguments and collects its exit status and output.
#include <optional>
#include <string>
#include <vector>

namespace glyph::test {

struct CliRun {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
  std::vector<std::string> lines() const;  // out, split at line ends
};

CliRun RunCli(const std::vector<std::string>& args);

// What a shell command (a reference tool, a pipe into glyphcrate-cli) printed on standard
// output, and on standard error too when withErrors; nullopt when it could not be run.
std::optional<std::string> ShellOutput(const std::string& command, bool withErrors);

}  // namespace glyph::test
