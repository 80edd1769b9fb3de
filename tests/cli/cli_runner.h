#pragma once
// Runs glyphcrate-cli with arguments and collects its exit status and output.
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

}  // namespace glyph::test
