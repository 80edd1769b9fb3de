// Why a save's --folder is refused: each reason names what is wrong with the name given, in
// the CLI's words and, below the window's own text, on a detail line of the dialog.
#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "document/document_texts.h"
#include "document/save_images_dlg.h"
#include "document/scripted_ui.h"
#include "support/temp_dir.h"

namespace glyph::test {
namespace {

namespace fs = std::filesystem;

struct Case {
  const char* what;
  std::string folder;
  std::string said;    // the CLI's line on standard error
  std::string detail;  // the dialog's line below its text
};

std::vector<Case> cases(const TempDir& dir) {
  const std::string file = dir.file("plain.txt");
  std::ofstream(file) << "not a folder";
  const std::string missing = dir.file("missing");
  const std::string tooLong = dir.path().string() + "/" + std::string(PATH_MAX, 'x');
  return {
      {"missing", missing, missing + "/: folder does not exist (--create makes its last level)", ""},
      {"a regular file", file, file + "/: is not a folder", text::kNotAFolder},
      {"inside a regular file", file + "/sub", file + "/sub/: is not a folder", text::kNotAFolder},
      {"the root", "/", "/: the folder name is empty once its final '/' is removed", text::kFolderNameEmpty},
      {"empty", "", "/: the folder name is empty once its final '/' is removed", text::kFolderNameEmpty},
      {"longer than PATH_MAX", tooLong, tooLong + "/: File name too long", "File name too long"},
  };
}

TEST(CliFolderReasons, EachRefusalSaysWhatIsWrong) {
  TempDir dir;
  const std::string input = std::string(GLYPHCRATE_BINARY_DIR) + "/data/SHELL32.dll";
  for (const Case& c : cases(dir)) {
    SCOPED_TRACE(c.what);
    const CliRun run = RunCli({"save-all", "--folder", c.folder, input});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "glyphcrate-cli: " + c.said + "\n");
  }
  // Nothing was made beside the plain file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(CliFolderReasons, TheDialogKeepsItsTextAndAddsTheReason) {
  TempDir dir;
  for (const Case& c : cases(dir)) {
    SCOPED_TRACE(c.what);
    CSaveImagesDlg dialog;
    ScriptedUi ui;
    EXPECT_FALSE(dialog.ValidateAndAccept(c.folder, "", false, ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text.rfind(text::kFolderMissing, 0), 0u) << ui.messages[0].text;
    EXPECT_EQ(ui.messages[0].detail, c.detail);
  }
}

}  // namespace
}  // namespace glyph::test
