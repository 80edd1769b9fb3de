/*
 * Tries loading from three sides: the choice of a reader by a path's extension, single files
 * through LoadFile, and batches through LoadBatch and LoadFileBatch. Files are written into a
 * temporary folder, loaded, and then judged by the document's three lists, by the events and
 * messages that ui recorded, and by the count of live objects. Answers to the clear question are
 * queued in ui before the load that asks it. Later tests cover deletion, the document's
 * destruction and the queries that follow the active view's filter.
 */
#include <filesystem>

#include "document/doc_fixtures.h"
#include "document/doc_test_base.h"
#include "document/document_texts.h"
#include "document/file_kind.h"
#include "commands/command_ids.h"
#include "win32/files/file_error.h"
#include "support/module_builder.h"

namespace glyph::test {
namespace {

class DocLoading : public DocTest {
 protected:
  // A module with two icon groups (16, 32 and 48 pixels; 32 pixels) and one bitmap.
  std::string BuildModule(const std::string& name = "module.dll") {
    // Loaded, this gives four icons, two standard icons and one bitmap, yet only five handles: the
    // 32 pixel image of a group is listed a second time as a standard icon under the same handle.
    ModuleBuilder module;
    module.iconFile(ResourceName::Number(1), IcoFileBytes({16, 32, 48}))
        .iconFile(ResourceName::Number(2), IcoFileBytes({32}))
        .bitmapFile(ResourceName::Number(7), BmpFileBytes(20, 10));
    return module.build(dir, name);
  }
  // Counts list entries, not handles, so a 32 pixel icon that is also a standard icon counts
  // twice; one BuildModule file gives 7.
  int32_t Total() const { return doc->icons.Count() + doc->standardIcons.Count() + doc->bitmaps.Count(); }
};

TEST(FileKind, ExtensionIsTheTextAfterTheLastPointComparedWithCase) {
  struct Case {
    const char* path;
    FileKind kind;
  };
  // Only all-lower and all-upper spellings count as pictures; a mixed one such as "b.Ico" falls
  // through to Module. "/a/x.ico/file" shows that a point in a folder's name is no extension, and
  // "b.tar.ico" that the last point decides.
  const Case cases[] = {
      {"/a/b.ico", FileKind::IconFile},     {"/a/b.ICO", FileKind::IconFile},
      {"/a/b.Ico", FileKind::Module},       {"/a/b.iCO", FileKind::Module},
      {"/a/b.bmp", FileKind::BitmapFile},   {"/a/b.BMP", FileKind::BitmapFile},
      {"/a/b.dib", FileKind::BitmapFile},   {"/a/b.DIB", FileKind::BitmapFile},
      {"/a/b.Bmp", FileKind::Module},       {"/a/b.Dib", FileKind::Module},
      {"/a/x.y/file", FileKind::Module},    {"/a/x.ico/file", FileKind::Module},
      {"/a/noext", FileKind::Module},       {"/a/b.exe", FileKind::Module},
      {"/a/b.tar.ico", FileKind::IconFile}, {"", FileKind::Module},
  };
  for (const Case& c : cases) EXPECT_EQ(KindOfPath(c.path), c.kind) << c.path;
}

// The same bytes go under different names, so only the extension can make the difference. "c.Ico"
// holds a good icon file but is handed to the module reader, which finds no module in it, and
// LoadFile gives false.
TEST_F(DocLoading, ReadsPictureFilesOnlyUnderTheExactExtensions) {
  const auto ico = IcoFileBytes({16, 32});
  const auto bmp = BmpFileBytes(8, 4);
  struct Case {
    std::string name;
    const std::vector<unsigned char>* bytes;
    int32_t icons;
    int32_t bitmaps;
    bool loaded;  // LoadFile's result
  };
  const Case cases[] = {
      {"a.ico", &ico, 2, 0, true}, {"b.ICO", &ico, 2, 0, true},  {"c.Ico", &ico, 0, 0, false},
      {"d.bmp", &bmp, 0, 1, true}, {"e.BMP", &bmp, 0, 1, true},  {"f.dib", &bmp, 0, 1, true},
      {"g.DIB", &bmp, 0, 1, true}, {"h.Bmp", &bmp, 0, 0, false}, {"i.dIB", &bmp, 0, 0, false},
  };
  for (const Case& c : cases) {
    // Empties the lists first, so that the counts below belong to this file alone.
    doc->OnDeleteAll();
    const std::string path = dir.write(c.name, *c.bytes);
    EXPECT_EQ(doc->LoadFile(path), c.loaded) << c.name;
    EXPECT_EQ(doc->icons.Count(), c.icons) << c.name;
    EXPECT_EQ(doc->bitmaps.Count(), c.bitmaps) << c.name;
    if (c.bitmaps > 0) {
      EXPECT_EQ(doc->bitmaps.At(0).SourcePath(), path);
    }
  }
}

TEST_F(DocLoading, AFileWithoutExtensionInAFolderWithAPointIsAModule) {
  std::filesystem::create_directory(dir.file("x.y"));
  const std::string iconBytes = dir.write("x.y/file", IcoFileBytes({32}));
  EXPECT_FALSE(doc->LoadFile(iconBytes));  // an icon file's bytes are no module
  EXPECT_EQ(Total(), 0);
  // Built beside the folder and moved in afterwards, so the module ends up with no extension under
  // a folder whose name has a point. It must load by its content as the icon file above could not.
  const std::string module = BuildModule("plain");
  std::filesystem::rename(module, dir.file("x.y/module"));
  EXPECT_TRUE(doc->LoadFile(dir.file("x.y/module")));
  EXPECT_EQ(doc->icons.Count(), 4);
}

TEST_F(DocLoading, ModuleItemsAllCarryTheModulePath) {
  const std::string path = BuildModule();
  LoadBatch(Folder(), {"module.dll"});
  ASSERT_EQ(doc->icons.Count(), 4);
  ASSERT_EQ(doc->standardIcons.Count(), 2);
  ASSERT_EQ(doc->bitmaps.Count(), 1);
  for (const ImageItemList* list : {&doc->icons, &doc->standardIcons, &doc->bitmaps}) {
    for (const ImageItem& item : *list) EXPECT_EQ(item.SourcePath(), path);
  }
  // The first group's images are 16, 32 and 48 pixels, so its standard icon is the one at index 1
  // of the icons. Both entries hold the same handle, which must therefore be released once, not
  // once per list.
  EXPECT_EQ(doc->standardIcons.At(0).width, 32);
  EXPECT_EQ(doc->standardIcons.At(0).handle, doc->icons.At(1).handle);
}

TEST_F(DocLoading, ClearQuestionIsAskedOncePerBatchAndYesClearsBeforeTheFirstFile) {
  dir.write("a.ico", IcoFileBytes({16}));
  dir.write("b.ico", IcoFileBytes({32}));
  dir.write("c.bmp", BmpFileBytes(4, 4));
  LoadBatch(Folder(), {"a.ico"});
  EXPECT_EQ(ui.messages.size(), 0u);  // nothing was loaded before
  // Points at an item that the next load clears; the load has to reset it, or it would dangle.
  doc->selected = &doc->icons.At(0);

  ui.events.clear();
  ui.answers = {MessageAnswer::Yes};
  LoadBatch(Folder(), {"b.ico", "c.bmp", "a.ico"});
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, text::kClearQuestion);
  EXPECT_EQ(ui.messages[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Question);
  EXPECT_FALSE(ui.messages[0].caption.has_value());
  // The question comes before "begin", and the views are updated once, after the last file. The
  // number after "ok" counts list entries: b.ico has one 32 pixel image, listed as icon and as
  // standard icon, hence 2, while the 16 pixel image of a.ico gives 1.
  const std::vector<std::string> expected = {"ask",
                                             "begin",
                                             "loaded " + Folder() + "b.ico ok 2",
                                             "loaded " + Folder() + "c.bmp ok 1",
                                             "loaded " + Folder() + "a.ico ok 1",
                                             "update",
                                             "end"};
  EXPECT_EQ(ui.events, expected);
  ASSERT_EQ(doc->icons.Count(), 2);
  EXPECT_EQ(doc->icons.At(0).width, 32);  // the first icon of a.ico went with the clearing
  EXPECT_EQ(doc->bitmaps.Count(), 1);
  EXPECT_EQ(doc->selected, nullptr);
  // Two icons and one bitmap; the standard icon of b.ico adds no handle of its own.
  EXPECT_EQ(LiveObjectCount(), LiveAtStart() + 3);

  ui.answers = {MessageAnswer::No};
  LoadBatch(Folder(), {"a.ico"});  // No: appended behind, duplicates and all
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(doc->icons.Count(), 3);
  EXPECT_EQ(doc->standardIcons.Count(), 1);  // a.ico has no 32x32 image
}

TEST_F(DocLoading, AFailingFileDoesNotStopTheBatch) {
  // The two letters that begin a module, with nothing usable behind them: the file is taken up as
  // a module and then fails.
  dir.write("broken.dll", {'M', 'Z', 0, 0});
  dir.write("b.ico", IcoFileBytes({32}));
  LoadBatch(Folder(), {"broken.dll", "b.ico"});
  EXPECT_EQ(doc->icons.Count(), 1);
  // Event 0 is "begin", since an empty document asks no question, so the first file's result
  // stands at 1.
  EXPECT_EQ(ui.events[1], "loaded " + Folder() + "broken.dll failed 0");
}

TEST_F(DocLoading, ABatchOfOneHeadsTheRecentFilesEvenWhenItFails) {
  LoadBatch(Folder(), {"missing.dll"});
  ASSERT_EQ(ui.recentFiles.size(), 1u);
  EXPECT_EQ(ui.recentFiles[0], Folder() + "missing.dll");
  EXPECT_EQ(ui.updates, 1);  // views updated as after any load

  // Two files leave the recent list as it was, so the one entry is still missing.dll.
  LoadBatch(Folder(), {"one.dll", "two.dll"});
  EXPECT_EQ(ui.recentFiles.size(), 1u);

  ui.events.clear();
  LoadBatch(Folder(), {});  // an empty batch does nothing at all
  EXPECT_TRUE(ui.events.empty());
}

// A missing module merely counts as a failed file, but a picture file that cannot be opened throws
// out of LoadFileBatch. Even then the wait state must be undone and the views updated once,
// because a.ico has already been added.
TEST_F(DocLoading, APictureFileThatCannotBeOpenedEndsTheBatchThere) {
  dir.write("a.ico", IcoFileBytes({16}));
  dir.write("c.ico", IcoFileBytes({32}));
  doc->fileBatch = {Folder(), {"a.ico", "missing.ico", "c.ico"}};
  EXPECT_THROW(doc->LoadFileBatch(), FileOpenError);
  EXPECT_EQ(doc->icons.Count(), 1);  // a.ico stays, c.ico was not read
  EXPECT_EQ(doc->selected, nullptr);
  EXPECT_EQ(ui.waitDepth, 0);
  EXPECT_EQ(ui.events.back(), "end");
  EXPECT_EQ(ui.updates, 1);

  // The opening paths show it to the user, naming the file.
  doc->OnDeleteAll();
  ui.messages.clear();
  ui.openResult = OpenDialogResult{dir.path().string(), {"a.ico", "missing.bmp"}};
  // Unlike the direct call above, OnFileOpen catches the error and turns it into a message, and
  // what was read before the failure stays.
  doc->OnFileOpen();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, std::string(text::kCannotOpenFile) + Folder() + "missing.bmp");
  EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(doc->icons.Count(), 1);
}

TEST_F(DocLoading, DeleteAllReleasesEverythingAndAlwaysUpdates) {
  doc->OnDeleteAll();  // empty: still updates and clears the selection
  EXPECT_EQ(ui.updates, 1);
  BuildModule();
  LoadBatch(Folder(), {"module.dll"});
  // Makes sure there are handles to release; without it the comparison after OnDeleteAll would
  // hold even if nothing had loaded.
  ASSERT_GT(LiveObjectCount(), LiveAtStart());
  doc->selected = &doc->bitmaps.At(0);
  doc->fileBatch.names = {"kept"};
  doc->OnDeleteAll();
  EXPECT_EQ(LiveObjectCount(), LiveAtStart());
  EXPECT_EQ(Total(), 0);
  EXPECT_EQ(doc->selected, nullptr);
  EXPECT_EQ(doc->fileBatch.names, std::vector<std::string>{"kept"});
  // One update for each step: deleting from the empty document, the load, and the second deletion.
  EXPECT_EQ(ui.updates, 3);
}

TEST_F(DocLoading, DestroyingTheDocumentReleasesEveryHandleOnce) {
  BuildModule();
  // Naming a module twice in one batch loads it twice with separate handles. No question comes up,
  // because the document is empty when the batch starts.
  LoadBatch(Folder(), {"module.dll", "module.dll"});
  EXPECT_EQ(LiveObjectCount(), LiveAtStart() + 10);  // 4 icons and 1 bitmap, twice
  doc.reset();
  EXPECT_EQ(LiveObjectCount(), LiveAtStart());
}

// The queries read the active view's filter through the section table.
TEST_F(DocLoading, QueriesFollowTheActiveViewsFilter) {
  doc->icons.Append(MakeIconItem(48, 48));
  doc->icons.Append(MakeIconItem(16, 16));
  doc->bitmaps.Append(MakeBitmapItem(100, 3));
  struct Case {
    std::optional<DisplayFilter> filter;
    int32_t count;
    int32_t width;
    bool icons;
  };
  // With icons 48 and 16 wide and a bitmap 100 wide, AllImages counts 3 and takes its width from
  // the bitmap, while IconsOnly gives 2 and 48. The standard list is empty, so its filter shows
  // nothing although the document holds three items.
  const Case cases[] = {
      {DisplayFilter::StandardIconsOnly, 0, 0, false},
      {DisplayFilter::AllImages, 3, 100, true},
      {DisplayFilter::BitmapsOnly, 1, 100, false},
      {DisplayFilter::IconsOnly, 2, 48, true},
      {static_cast<DisplayFilter>(4), 0, 0, false},
      {std::nullopt, 0, 0, false},  // no main window or no active view
  };
  for (const Case& c : cases) {
    ui.filter = c.filter;
    EXPECT_EQ(doc->VisibleCount(), c.count);
    EXPECT_EQ(doc->MaxVisibleWidth(), c.width);
    EXPECT_EQ(doc->HasVisibleIcons(), c.icons);
    // Both commands follow what the view shows, not what the document holds: under
    // StandardIconsOnly they are disabled here with three items loaded.
    for (uint32_t id : {cmd::ID_EDIT_DELETE_ALL, cmd::ID_FILE_SAVE_ALL}) {
      struct Probe : CmdUI {
        void Enable(bool on) override { enabled = on; }
        void SetCheck(int) override {}
        void SetRadio(bool) override {}
        // Starts as true, so a disabled result can only come from a call to Enable.
        bool enabled = true;
      } probe;
      ASSERT_TRUE(doc->OnUpdateCmdUI(id, probe));
      EXPECT_EQ(probe.enabled, c.count != 0);
    }
  }
}

}  // namespace
}  // namespace glyph::test
