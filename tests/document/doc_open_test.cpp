/*
 * Tries the ways a user brings files in: the open dialog, a drop, the SHELL32 command and
 * OnOpenDocument. They end in the same place, a batch of one folder and its names that is then
 * loaded, but differ in whether the caption and the recent files change, which ui records. Refused
 * opens must leave the earlier batch alone and give the reason in the message. One test also
 * checks the order of the command table and which commands a selection enables.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "document/doc_fixtures.h"
#include "document/doc_test_base.h"
#include "document/document_texts.h"
#include "commands/command_ids.h"
#include "win32/files/file_handles.h"
#include "support/module_builder.h"

namespace glyph::test {
namespace {

namespace fs = std::filesystem;

class DocOpen : public DocTest {};

TEST_F(DocOpen, DialogWithOneFileSplitsItsPathAtTheLastSlash) {
  dir.write("a.ico", IcoFileBytes({32}));
  // An empty name list means one file, with its whole path in the first member; the document has
  // to split it into folder and name itself.
  ui.openResult = OpenDialogResult{Folder() + "a.ico", {}};
  doc->OnFileOpen();
  EXPECT_EQ(ui.openFilter, text::kOpenFilter);
  EXPECT_FALSE(ui.openInitialFolder.has_value());
  EXPECT_EQ(doc->fileBatch.folder, Folder());
  EXPECT_EQ(doc->fileBatch.names, std::vector<std::string>{"a.ico"});
  EXPECT_EQ(doc->GetPathName(), Folder() + "a.ico");
  EXPECT_EQ(ui.pathName, Folder() + "a.ico");
  ASSERT_FALSE(ui.recentFiles.empty());
  EXPECT_EQ(ui.recentFiles.front(), Folder() + "a.ico");
  EXPECT_EQ(doc->icons.Count(), 1);
  EXPECT_EQ(ui.waitDepth, 0);
}

TEST_F(DocOpen, DialogWithSeveralFilesGivesTheirFolderWithASlashAndTheirOrder) {
  dir.write("c.ico", IcoFileBytes({16}));
  dir.write("a.bmp", BmpFileBytes(3, 3));
  dir.write("b.ico", IcoFileBytes({48}));
  // With several files the first member is the folder, here without a closing slash, and the
  // document adds the slash that Folder() has.
  ui.openResult = OpenDialogResult{dir.path().string(), {"c.ico", "a.bmp", "b.ico"}};
  doc->OpenFilesWithDialog(std::string("/start"));
  EXPECT_EQ(ui.openInitialFolder, std::optional<std::string>("/start"));
  EXPECT_EQ(doc->fileBatch.folder, Folder());
  EXPECT_EQ(doc->fileBatch.names, (std::vector<std::string>{"c.ico", "a.bmp", "b.ico"}));
  // The first name in the dialog's order, not in the alphabet's, gives the caption and the recent
  // file. That entry comes from the opening path, since a plain batch of several files adds none.
  EXPECT_EQ(ui.pathName, Folder() + "c.ico");
  EXPECT_EQ(ui.recentFiles, std::vector<std::string>{Folder() + "c.ico"});
  ASSERT_EQ(doc->icons.Count(), 2);
  EXPECT_EQ(doc->icons.At(0).width, 16);
  EXPECT_EQ(doc->bitmaps.Count(), 1);
}

TEST_F(DocOpen, CancelledDialogChangesNothing) {
  doc->fileBatch = {"/kept/", {"kept"}};
  // No openResult was set, which stands for a cancelled dialog. The batch filled in above must
  // survive, and not one event may be recorded.
  doc->OnFileOpen();
  EXPECT_EQ(doc->fileBatch.folder, "/kept/");
  EXPECT_TRUE(ui.events.empty());
  EXPECT_EQ(ui.pathName, "");
}

TEST_F(DocOpen, DropSkipsFoldersAndChangesTheCaptionNever) {
  dir.write("a.ico", IcoFileBytes({16}));
  dir.write("b.ico", IcoFileBytes({32}));
  fs::create_directory(dir.file("sub"));
  // A folder first, in the middle, and a path that cannot be examined.
  doc->LoadDroppedFiles({dir.file("sub"), dir.file("a.ico"), dir.file("sub"), dir.file("gone.ico"),
                         dir.file("b.ico")});
  // The five dropped paths leave two names: folders and paths that cannot be examined are dropped
  // before the batch is made, so gone.ico raises no error later.
  EXPECT_EQ(doc->fileBatch.folder, Folder());
  EXPECT_EQ(doc->fileBatch.names, (std::vector<std::string>{"a.ico", "b.ico"}));
  EXPECT_EQ(doc->icons.Count(), 2);
  EXPECT_TRUE(ui.recentFiles.empty());  // two files: no recent file either
  EXPECT_EQ(ui.pathName, "");

  doc->LoadDroppedFiles({dir.file("b.ico")});  // one file: a recent file, no caption
  EXPECT_EQ(ui.recentFiles, std::vector<std::string>{dir.file("b.ico")});
  EXPECT_EQ(ui.pathName, "");
  EXPECT_EQ(doc->GetPathName(), "");

  // Folders alone still replace the old names, by an empty list, and an empty batch updates no
  // view. A drop without any path, further down, returns with the batch's folder unchanged.
  const int updates = ui.updates;
  doc->LoadDroppedFiles({dir.file("sub")});  // folders only: nothing at all
  EXPECT_TRUE(doc->fileBatch.names.empty());
  EXPECT_EQ(ui.updates, updates);
  doc->LoadDroppedFiles({});  // an empty drop leaves the batch as it was
  EXPECT_EQ(doc->fileBatch.folder, Folder());
}

TEST_F(DocOpen, DropFromSeveralFoldersLoadsEachFileFromItsOwnFolder) {
  fs::create_directory(dir.file("one"));
  fs::create_directory(dir.file("two"));
  dir.write("one/a.ico", IcoFileBytes({16}));
  dir.write("two/b.ico", IcoFileBytes({32}));
  doc->LoadDroppedFiles({dir.file("one/a.ico"), dir.file("two/b.ico")});
  EXPECT_EQ(doc->icons.Count(), 2);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DocOpen, Shell32ComesFromTheSystemFolderFoundWithoutRegardToCase) {
  ModuleBuilder module;
  module.iconFile(ResourceName::Number(1), IcoFileBytes({32, 16}));
  // The file is lower case on disk while the document goes on to name it SHELL32.dll, so on a file
  // system that tells case apart it loads only if the lookup ignores case.
  module.build(dir, "shell32.dll");
  const char* saved = std::getenv("GLYPHCRATE_SYSTEM_DIR");
  // Copied before setenv, which may invalidate the pointer that getenv returned.
  const std::string previous = saved != nullptr ? saved : "";
  setenv("GLYPHCRATE_SYSTEM_DIR", dir.path().c_str(), 1);
  doc->OnOpenShell32();
  // Puts the environment back for the tests that follow; a variable that was unset is removed
  // again, because unset and empty are different states.
  if (saved != nullptr) {
    setenv("GLYPHCRATE_SYSTEM_DIR", previous.c_str(), 1);
  } else {
    unsetenv("GLYPHCRATE_SYSTEM_DIR");
  }
  EXPECT_EQ(doc->fileBatch.folder, Folder());
  EXPECT_EQ(doc->fileBatch.names, std::vector<std::string>{"SHELL32.dll"});
  EXPECT_EQ(ui.pathName, Folder() + "SHELL32.dll");
  ASSERT_FALSE(ui.recentFiles.empty());
  EXPECT_EQ(ui.recentFiles.front(), Folder() + "SHELL32.dll");
  // Proves that the module was really found and read: the batch and caption above would look the
  // same after a failed load.
  EXPECT_EQ(doc->icons.Count(), 2);
  EXPECT_EQ(doc->icons.At(0).SourcePath(), Folder() + "SHELL32.dll");
}

TEST_F(DocOpen, OpenDocumentLoadsAReadableFileAndRefusesOthers) {
  // A batch with recognisable contents, so that a refused open which touched it would show.
  doc->fileBatch = {"/kept/", {"kept"}};
  EXPECT_FALSE(doc->OnOpenDocument(dir.file("missing.dll")));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, std::string(text::kCannotOpenFile) + dir.file("missing.dll"));
  EXPECT_EQ(doc->fileBatch.folder, "/kept/");
  // A folder can exist and be readable and still has to be refused.
  EXPECT_FALSE(doc->OnOpenDocument(dir.path().string()));  // a folder is no document

  dir.write("a.ico", IcoFileBytes({32}));
  EXPECT_TRUE(doc->OnOpenDocument(dir.file("a.ico")));
  EXPECT_EQ(doc->fileBatch.folder, Folder());
  EXPECT_EQ(doc->fileBatch.names, std::vector<std::string>{"a.ico"});
  EXPECT_EQ(doc->icons.Count(), 1);
  EXPECT_EQ(ui.pathName, "");  // the framework sets it after a successful open
}

// What the reader could not open is refused before the batch is touched: a file that a writer
// holds unshared, and a fifo, whose plain open would wait for a writer for ever.
TEST_F(DocOpen, OpenDocumentRefusesWhatTheReaderCannotOpenAndNeverWaits) {
  dir.write("held.ico", IcoFileBytes({32}));
  // Share mode 0 lets nobody else open the file while this handle lives, so it stays open until
  // both paths have been tried.
  const HANDLE32 writer = CreateFileA(dir.file("held.ico").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, 0);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  const std::string fifo = dir.file("pipe.ico");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  // Should the open block on the fifo, a writer comes by to release it, and the test fails.
  std::mutex lock;
  std::condition_variable finished;
  bool done = false;
  bool released = false;
  // Waits beside the test for at most 20 seconds. If done is set in time it leaves quietly;
  // otherwise it notes the failure in released and frees the blocked open, so that the test fails
  // instead of hanging.
  std::thread guard([&] {
    std::unique_lock hold(lock);
    if (finished.wait_for(hold, std::chrono::seconds(20), [&] { return done; })) return;
    released = true;
    // Opening the writing end lets a reader that is blocked in its own open go on. O_NONBLOCK
    // keeps this call from blocking in turn: with no reader there it fails at once, and fd is
    // negative.
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
  });

  for (const std::string& path : {dir.file("held.ico"), fifo}) {
    // Set anew for each path, so that every refusal is checked against an untouched batch.
    doc->fileBatch = {"/kept/", {"kept"}};
    ui.messages.clear();
    EXPECT_FALSE(doc->OnOpenDocument(path)) << path;
    ASSERT_EQ(ui.messages.size(), 1u) << path;
    EXPECT_EQ(ui.messages[0].text, std::string(text::kCannotOpenFile) + path);
    EXPECT_EQ(doc->fileBatch.folder, "/kept/") << path;
    EXPECT_TRUE(ui.recentFiles.empty()) << path;
    EXPECT_EQ(ui.updates, 0) << path;
  }
  {
    // Set under the mutex, so that the guard cannot miss the change between testing done and going
    // to sleep.
    std::lock_guard hold(lock);
    done = true;
  }
  finished.notify_one();
  // Joined before released is read, so the guard can no longer be writing it.
  guard.join();
  EXPECT_FALSE(released) << "the open waited on the fifo";
  CloseHandle(writer);
}

TEST_F(DocOpen, CommandTableHoldsEveryDocumentCommandInOrder) {
  const uint32_t expected[] = {cmd::ID_FILE_OPEN,
                               cmd::ID_FILE_SAVE_ALL,
                               cmd::ID_FILE_SAVE,
                               cmd::ID_EDIT_DELETE_ALL,
                               cmd::ID_EDIT_BITMAP_TO_ICON,
                               cmd::ID_EDIT_ALL_BITMAPS_TO_ICONS,
                               cmd::ID_EDIT_ICON_TO_BITMAP,
                               cmd::ID_FILE_OPEN_SHELL32,
                               cmd::ID_FILE_SAVE_GROUP,
                               cmd::ID_FILE_SAVE_ICONS_GROUPED,
                               cmd::ID_FILE_SAVE_ICONS_ONE_FILE,
                               cmd::ID_FILE_SAVE_GROUP_ONE_FILE};
  const auto table = CGlyphcrateDoc::CommandTable();
  // Must hold before the loop, which uses the table's size to index expected.
  ASSERT_EQ(table.size(), std::size(expected));
  for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].id, expected[i]);

  // Enabling with an icon selected, then a bitmap, then nothing (filter AllImages).
  doc->icons.Append(MakeIconItem(16, 16));
  doc->bitmaps.Append(MakeBitmapItem(4, 4));
  struct Probe : CmdUI {
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int) override {}
    void SetRadio(bool) override {}
    // Starts as false, the reverse of a command's enabled state, so an enabled result can only
    // come from a call to Enable.
    bool enabled = false;
  };
  struct Case {
    uint32_t id;
    bool icon, bitmap, none;
  };
  // Columns are the state with an icon, a bitmap and nothing selected. Saving a group needs a
  // selected icon, plain saving takes either kind, and the last two commands stay enabled whatever
  // is selected while the document holds an icon.
  const Case cases[] = {
      {cmd::ID_FILE_OPEN, true, true, true},
      {cmd::ID_FILE_OPEN_SHELL32, true, true, true},
      {cmd::ID_FILE_SAVE, true, true, false},
      {cmd::ID_FILE_SAVE_GROUP, true, false, false},
      {cmd::ID_FILE_SAVE_GROUP_ONE_FILE, true, false, false},
      {cmd::ID_EDIT_ICON_TO_BITMAP, true, false, false},
      {cmd::ID_EDIT_BITMAP_TO_ICON, false, true, false},
      {cmd::ID_FILE_SAVE_ICONS_GROUPED, true, true, true},
      {cmd::ID_FILE_SAVE_ICONS_ONE_FILE, true, true, true},
  };
  for (const Case& c : cases) {
    // Taken after both items were appended; selected is a plain pointer into the lists, and
    // nothing is added to them while these are in use.
    const std::pair<ImageItem*, bool> selections[] = {
        {&doc->icons.At(0), c.icon}, {&doc->bitmaps.At(0), c.bitmap}, {nullptr, c.none}};
    for (const auto& [selection, enabled] : selections) {
      doc->selected = selection;
      Probe probe;
      ASSERT_TRUE(doc->OnUpdateCmdUI(c.id, probe));
      EXPECT_EQ(probe.enabled, enabled) << c.id;
    }
  }
  // An unknown id gives false, not a disabled command, which tells the caller that the document
  // does not handle it.
  Probe probe;
  EXPECT_FALSE(doc->OnUpdateCmdUI(cmd::ID_EDIT_COPY, probe));  // the view's command
}

}  // namespace
}  // namespace glyph::test

namespace glyph::test {
namespace {

// Every failed open keeps the program's text and gives the reason as the message's detail;
// loads that read nothing hand the reader's reason to the FileLoaded hook.
TEST_F(DocOpen, FailedOpensCarryTheReason) {
  EXPECT_FALSE(doc->OnOpenDocument(dir.file("missing.dll")));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, std::string(text::kCannotOpenFile) + dir.file("missing.dll"));
  EXPECT_EQ(ui.messages[0].detail, "No such file or directory");
  // Named like an icon file, so the refusal must come from what the path is, not from its
  // extension.
  fs::create_directory(dir.file("sub.ico"));
  EXPECT_FALSE(doc->OnOpenDocument(dir.file("sub.ico")));
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].detail, "is a folder");

  // A list with a single name is still read as folder plus names, so the message has to join the
  // two into the full path.
  ui.openResult = OpenDialogResult{dir.path().string(), {"missing.bmp"}};
  doc->OnFileOpen();
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[2].text, std::string(text::kCannotOpenFile) + Folder() + "missing.bmp");
  EXPECT_EQ(ui.messages[2].detail, "No such file or directory");

  dir.write("text.dll", {'h', 'i'});
  // Three little-endian words: reserved 0, type 3, count 1. Type 1 would be an icon and 2 a
  // cursor, so the reader stops at the type and quotes both fields.
  dir.write("type3.ico", {0, 0, 3, 0, 1, 0});
  dir.write("good.ico", IcoFileBytes({16}));
  // Emptied so that the indexes below count this drop alone: one reason per file in the order
  // dropped, and an empty one for a file that loaded.
  ui.loadReasons.clear();
  doc->LoadDroppedFiles({dir.file("text.dll"), dir.file("type3.ico"), dir.file("good.ico")});
  ASSERT_EQ(ui.loadReasons.size(), 3u);
  EXPECT_EQ(ui.loadReasons[0], "not a PE or NE module");
  EXPECT_EQ(ui.loadReasons[1], "not an icon file (reserved field 0, type 3)");
  EXPECT_EQ(ui.loadReasons[2], "");
  // One message for the batch: the first file that read nothing, its reason, the others counted.
  ASSERT_EQ(ui.messages.size(), 4u);
  EXPECT_EQ(ui.messages[3].text, std::string(text::kNothingLoaded) + dir.file("text.dll"));
  // Of three files two gave nothing: text.dll is named in the text with its reason, which leaves
  // type3.ico as the 1 that is counted; good.ico does not count.
  EXPECT_EQ(ui.messages[3].detail, std::string("not a PE or NE module\n") + text::kNothingLoadedMoreBefore +
                                       "1" + text::kNothingLoadedMoreAfter);
}

}  // namespace
}  // namespace glyph::test
