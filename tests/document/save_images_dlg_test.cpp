/*
 * Exercises the rules by which CSaveImagesDlg accepts or refuses what a user typed, on real
 * folders in a TempDir. The middle tests call ValidateAndAccept directly with a ScriptedUi, which
 * collects the error boxes. The last one goes through CGlyphcrateDoc::OnSaveAll, where
 * ScriptedUi::RunSaveImagesDialog plays the user, to show what carries over from one opening to
 * the next. An accepted entry replaces folder, prefix and create flag together; a refused one
 * leaves the three as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "document/document_texts.h"
#include "document/glyphcrate_doc.h"
#include "document/save_images_dlg.h"
#include "document/scripted_ui.h"
#include "win32/images/image_handles.h"
#include "support/temp_dir.h"

namespace glyph {
namespace {

namespace fs = std::filesystem;
using test::ScriptedUi;
using test::TempDir;

TEST(SaveImagesDlg, StartsEmptyWithCreateChecked) {
  CSaveImagesDlg dialog;
  EXPECT_EQ(dialog.prefix, "");
  EXPECT_EQ(dialog.folder, "");
  EXPECT_TRUE(dialog.createIfMissing);
  EXPECT_FALSE(CSaveImagesDlg::OkEnabledFor(""));
  // OK goes by the raw text, so blanks enable it; trimming and the refusal of blanks come later,
  // in ValidateAndAccept.
  EXPECT_TRUE(CSaveImagesDlg::OkEnabledFor("  "));
  EXPECT_EQ(CSaveImagesDlg::BrowsedFolderText("/home/u/out"), "/home/u/out/");
}

TEST(SaveImagesDlg, AcceptsAnExistingFolderTrimmedWithOneFinalSlash) {
  TempDir dir;
  const std::string base = dir.path().string();
  struct Case {
    std::string typed;
    std::string stored;
  };
  const Case cases[] = {
      {"  " + base + " \t", base + "/"},
      {base + "/", base + "/"},
      {base + "//", base + "//"},  // already ends with a slash: unchanged
  };
  for (const Case& c : cases) {
    CSaveImagesDlg dialog;
    ScriptedUi ui;
    EXPECT_TRUE(dialog.ValidateAndAccept(c.typed, " pre ", false, ui)) << c.typed;
    EXPECT_EQ(dialog.folder, c.stored);
    EXPECT_EQ(dialog.prefix, " pre ");  // the prefix is taken as typed
    EXPECT_FALSE(dialog.createIfMissing);
    EXPECT_TRUE(ui.messages.empty());
  }
}

TEST(SaveImagesDlg, RefusesWithTheTwoMessagesAndChangesNothing) {
  TempDir dir;
  const std::string missing = dir.file("missing");
  // Three levels are missing here and creating makes just one, so this path fails even with the
  // create flag on.
  const std::string deep = dir.file("no/such/level");
  struct Case {
    std::string typed;
    bool create;
    std::string message;
    // The rows about folders leave the prefix out and get this valid one, so only the folder can
    // cause their refusal.
    std::string prefix = "new";
  };
  const Case cases[] = {
      {missing, false, std::string(text::kFolderMissing) + missing + "/"},
      {deep, true, std::string(text::kCreateFolderFailed) + deep + "/"},
      // Blanks only: trimmed to nothing, then the lone separator.
      {"   ", false, std::string(text::kFolderMissing) + "/"},
      {"   ", true, std::string(text::kCreateFolderFailed) + "/"},
      // A prefix that would put the files elsewhere is refused before the folder is made.
      {missing, true, "文件名前缀不能包含 \"/\": ../escaped-", "../escaped-"},
      {missing, true, "文件名前缀不能包含 \"/\": sub/", "sub/"},
  };
  for (const Case& c : cases) {
    CSaveImagesDlg dialog;
    // Values unlike those in the rows make a partial store visible; createIfMissing keeps its
    // default true, which the rows with create off would change.
    dialog.folder = "/kept/";
    dialog.prefix = "kept";
    ScriptedUi ui;
    EXPECT_FALSE(dialog.ValidateAndAccept(c.typed, c.prefix, c.create, ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, c.message);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::Ok);
    EXPECT_FALSE(ui.messages[0].caption.has_value());
    EXPECT_EQ(dialog.folder, "/kept/");
    EXPECT_EQ(dialog.prefix, "kept");
    EXPECT_TRUE(dialog.createIfMissing);
  }
  EXPECT_FALSE(fs::exists(missing));
  // A failed create must not leave the first level of the deep path behind.
  EXPECT_FALSE(fs::exists(dir.file("no")));
}

TEST(SaveImagesDlg, CreatesOneMissingLevel) {
  TempDir dir;
  CSaveImagesDlg dialog;
  ScriptedUi ui;
  const std::string target = dir.file("made");
  ASSERT_TRUE(dialog.ValidateAndAccept(target, "", true, ui));
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(dialog.folder, target + "/");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(CSaveImagesDlg::FolderExists(target + "///"));
  // A path that exists but is a regular file does not count as a folder.
  EXPECT_FALSE(CSaveImagesDlg::FolderExists(dir.write("file", {1})));
}

TEST(SaveImagesDlg, DocumentKeepsTheLastAcceptedValuesAcrossCancel) {
  const size_t live = LiveObjectCount();
  TempDir dir;
  ScriptedUi ui;
  {
    CGlyphcrateDoc doc(ui);
    ui.batchDialog = {{dir.path().string(), "a", false}};
    doc.OnSaveAll();
    // The user types something else, then cancels (the folder is refused, then Cancel).
    ui.batchDialog = {{dir.file("gone"), "b", false}};
    doc.OnSaveAll();
    ui.batchDialog.clear();
    doc.OnSaveAll();
    ASSERT_EQ(ui.batchDialogShown.size(), 3u);
    EXPECT_EQ(ui.batchDialogShown[0].folder, "");
    EXPECT_TRUE(ui.batchDialogShown[0].create);
    // Openings 1 and 2 follow the accepted entry and the cancelled one; both must show the first
    // entry, its folder with the slash added, and nothing of "b".
    for (size_t i = 1; i < 3; ++i) {
      EXPECT_EQ(ui.batchDialogShown[i].folder, dir.path().string() + "/");
      EXPECT_EQ(ui.batchDialogShown[i].prefix, "a");
      EXPECT_FALSE(ui.batchDialogShown[i].create);
    }
  }
  // Counted after the inner block has destroyed the document, so an object it left alive shows as
  // a difference.
  EXPECT_EQ(LiveObjectCount(), live);
}

}  // namespace
}  // namespace glyph
