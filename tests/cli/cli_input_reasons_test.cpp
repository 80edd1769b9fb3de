// An input that is not a regular file (a fifo, a device) is refused with one reason, whatever
// its name says it is, and without waiting for a writer: by the command-line tool, the
// window's document and the thumbnailer alike.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "cli/cli_runner.h"
#include "document/doc_test_base.h"

namespace glyph::test {
namespace {

// No process opens the fifos for writing, so a reader that opened one in the usual blocking way
// would hang the test. The names run from icon, bitmap, PNG and module extensions to none, so a
// choice made by extension cannot change the outcome. The fifos live in dir, which must outlast
// the use of the returned paths.
std::vector<std::string> NonRegularInputs(const TempDir& dir) {
  std::vector<std::string> inputs;
  for (const char* name : {"fifo.ico", "fifo.bmp", "fifo.png", "fifo.dll", "fifo"}) {
    inputs.push_back(dir.file(name));
    EXPECT_EQ(mkfifo(inputs.back().c_str(), 0600), 0) << name;
  }
  inputs.push_back("/dev/null");
  return inputs;
}

TEST(CliInputReasons, NotARegularFileWhateverItsName) {
  TempDir dir;
  for (const std::string& input : NonRegularInputs(dir)) {
    SCOPED_TRACE(input);
    const CliRun run = RunCli({"list", input});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(input + ": "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(": not a regular file\n"), std::string::npos) << run.err;
    // The text of EINVAL here would mean that a system error was passed on along with, or in place
    // of, the reason.
    EXPECT_EQ(run.err.find("Invalid argument"), std::string::npos) << run.err;
  }
}

class DocInputReasons : public DocTest {};

TEST_F(DocInputReasons, TheWindowGivesTheSameReason) {
  for (const std::string& input : NonRegularInputs(dir)) {
    SCOPED_TRACE(input);
    // The loop shares one ui, so messages left from the input before would break the count of one.
    ui.messages.clear();
    doc->LoadDroppedFiles({input});
    ASSERT_EQ(ui.messages.size(), 1u);
    // Text and detail are joined because either may carry the reason.
    const std::string shown = ui.messages[0].text + "\n" + ui.messages[0].detail;
    EXPECT_NE(shown.find("not a regular file"), std::string::npos) << shown;
  }
}

#ifdef GLYPHCRATE_THUMBNAILER
TEST(ThumbnailerInputReasons, NotARegularFileWhateverItsName) {
  TempDir dir;
  for (const std::string& input : NonRegularInputs(dir)) {
    SCOPED_TRACE(input);
    // Single quotes keep the shell from splitting the paths, and 2>&1 brings standard error into
    // the pipe.
    const std::string command = std::string(GLYPHCRATE_THUMBNAILER) + " '" + input + "' '" +
                                dir.file("out.png") + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string said;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) said += buffer;
    // pclose gives a wait status, not an exit code, so it is decoded before the comparison with 1.
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(said, "glyphcrate-thumbnailer: " + input + ": not a regular file\n");
  }
}
#endif

}  // namespace
}  // namespace glyph::test
