#include <algorithm>
#include <filesystem>

#include "document/doc_fixtures.h"
#include "document/doc_test_base.h"
#include "document/document_texts.h"
#include "document/save_file_name.h"
#include "support/reference_decoder.h"

namespace glyph::test {
namespace {

namespace fs = std::filesystem;

class DocSave : public DocTest {
 protected:
  void AddIcons(const std::vector<int32_t>& groups, int32_t side = 16) {
    for (int32_t group : groups) doc->icons.Append(MakeIconItem(side, side, group));
  }
  void AcceptFolder(const std::string& prefix = "") {
    ui.batchDialog = {{dir.path().string(), prefix, false}};
  }
  std::vector<std::string> Written() const {
    std::vector<std::string> names;
    for (const std::string& path : ui.written) names.push_back(fs::path(path).filename().string());
    return names;
  }
};

TEST_F(DocSave, SaveAllNumbersFromOneWithoutLeadingZeros) {
  AddIcons({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  AcceptFolder();
  doc->OnSaveAll();
  ASSERT_EQ(ui.written.size(), 12u);
  for (size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(ui.written[i], Folder() + std::to_string(i + 1) + ".ico");
    EXPECT_EQ(IconFileImageCount(ui.written[i]), 1);
  }
  EXPECT_EQ(ui.written[9], Folder() + "10.ico");
  EXPECT_EQ(ui.waitDepth, 0);
}

TEST_F(DocSave, SaveAllUnderAllImagesContinuesTheNumbersWithTheBitmaps) {
  AddIcons({0, 0, 1});
  doc->bitmaps.Append(MakeBitmapItem(5, 3, 0x10));
  doc->bitmaps.Append(MakeBitmapItem(6, 2, 0x20));
  AcceptFolder("btn");
  doc->OnSaveAll();
  EXPECT_EQ(Written(),
            (std::vector<std::string>{"btn1.ico", "btn2.ico", "btn3.ico", "btn4.bmp", "btn5.bmp"}));
  const auto decoded = referenceDecode(Folder() + "btn5.bmp");
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->width, 6);
  EXPECT_EQ(decoded->height, 2);

  // The filter chooses what is written; an unknown one writes nothing.
  const std::pair<std::optional<DisplayFilter>, size_t> cases[] = {{DisplayFilter::BitmapsOnly, 2},
                                                                   {DisplayFilter::IconsOnly, 3},
                                                                   {DisplayFilter::StandardIconsOnly, 0},
                                                                   {static_cast<DisplayFilter>(9), 0}};
  for (const auto& [filter, count] : cases) {
    ui.written.clear();
    ui.filter = filter;
    doc->OnSaveAll();
    EXPECT_EQ(ui.written.size(), count);
  }
}

// Files that replace others are put in place together at the command's end; every file is
// still reported once, in numbering order, and the replaced ones hold their new bytes.
TEST_F(DocSave, SaveAllOverSomeExistingFilesReportsEveryFileInOrder) {
  AddIcons({0, 1, 2, 3, 4});
  for (const char* name : {"2.ico", "3.ico", "5.ico"}) dir.write(name, std::vector<uint8_t>(10, 1));
  AcceptFolder();
  doc->OnSaveAll();
  EXPECT_EQ(Written(), (std::vector<std::string>{"1.ico", "2.ico", "3.ico", "4.ico", "5.ico"}));
  for (const std::string& path : ui.written) EXPECT_EQ(IconFileImageCount(path), 1) << path;
  EXPECT_TRUE(ui.messages.empty());
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().extension(), ".ico") << entry.path();
  }
}

TEST_F(DocSave, CancelledBatchDialogWritesNothing) {
  AddIcons({0});
  doc->OnSaveAll();
  doc->OnSaveSelectedGroup();
  doc->OnSaveIconsGrouped();
  EXPECT_TRUE(ui.written.empty());
  EXPECT_EQ(ui.waitDepth, 0);
}

TEST_F(DocSave, GroupedRunsOfEqualGroupNumbersBecomeOneFileEach) {
  struct Case {
    std::vector<int32_t> groups;
    std::vector<int> imagesPerFile;
  };
  const Case cases[] = {
      {{0, 0, 0, 1, 1, 2}, {3, 2, 1}},
      {{0, 1, 0}, {1, 1, 1}},  // only neighbours are joined
      {{5}, {1}},
  };
  for (const Case& c : cases) {
    doc->OnDeleteAll();
    ui.written.clear();
    AddIcons(c.groups);
    AcceptFolder("g");
    doc->OnSaveIconsGrouped();
    ASSERT_EQ(ui.written.size(), c.imagesPerFile.size());
    for (size_t i = 0; i < ui.written.size(); ++i) {
      EXPECT_EQ(ui.written[i], Folder() + "g" + std::to_string(i + 1) + ".ico");
      EXPECT_EQ(IconFileImageCount(ui.written[i]), c.imagesPerFile[i]);
    }
  }
}

TEST_F(DocSave, StandardIconsOnlyWritesOneIconPerGroup) {
  AddIcons({0, 0, 1}, 32);
  doc->standardIcons.Append(doc->icons.At(1));
  doc->standardIcons.Append(doc->icons.At(2));
  ui.filter = DisplayFilter::StandardIconsOnly;
  AcceptFolder();
  doc->OnSaveIconsGrouped();
  EXPECT_EQ(Written(), (std::vector<std::string>{"1.ico", "2.ico"}));
  ui.savePath = dir.file("one.ico");
  doc->OnSaveIconsToOneFile();
  EXPECT_EQ(ui.saveFilter, text::kSaveIconListFilter);
  EXPECT_EQ(IconFileImageCount(dir.file("one.ico")), 2);

  ui.filter = DisplayFilter::BitmapsOnly;  // no icon list: nothing asked, nothing written
  ui.saveFilter.clear();
  doc->OnSaveIconsToOneFile();
  EXPECT_EQ(ui.saveFilter, "");
}

TEST_F(DocSave, SelectedGroupIsTheFirstRunOfItsNumberInIcons) {
  AddIcons({4, 4, 2, 4, 4, 4});
  doc->standardIcons.Append(doc->icons.At(4));
  // Selected from the later run and from the standard list: the first run is taken.
  for (ImageItem* selection : {&doc->icons.At(5), &doc->standardIcons.At(0)}) {
    doc->selected = selection;
    const ImageItemList group = doc->CollectSelectedGroup();
    ASSERT_EQ(group.Count(), 2);
    EXPECT_EQ(group.At(0).handle, doc->icons.At(0).handle);
    EXPECT_EQ(group.At(1).handle, doc->icons.At(1).handle);
  }
  AcceptFolder("s");
  doc->OnSaveSelectedGroup();
  EXPECT_EQ(Written(), (std::vector<std::string>{"s1.ico", "s2.ico"}));
  ui.savePath = dir.file("group");  // no extension typed
  doc->OnSaveSelectedGroupToOneFile();
  EXPECT_EQ(IconFileImageCount(dir.file("group.ico")), 2);
  EXPECT_EQ(ui.waitDepth, 0);
}

TEST_F(DocSave, SaveSelectedOffersThePatternOfItsKind) {
  AddIcons({0}, 32);
  doc->bitmaps.Append(MakeBitmapItem(7, 7));
  doc->selected = &doc->icons.At(0);
  ui.savePath = dir.file("icon");
  doc->OnSaveSelected();
  EXPECT_EQ(ui.saveFilter, text::kSaveIconFilter);
  EXPECT_EQ(ui.saveDefaultExtension, "ico");
  EXPECT_EQ(IconFileImageCount(dir.file("icon.ico")), 1);

  // A bitmap is named .bmp when no extension is typed, and its content is a bitmap file.
  doc->selected = &doc->bitmaps.At(0);
  ui.savePath = dir.file("picture");
  doc->OnSaveSelected();
  EXPECT_EQ(ui.saveFilter, text::kSaveBitmapFilter);
  EXPECT_EQ(ui.saveDefaultExtension, "bmp");
  EXPECT_FALSE(fs::exists(dir.file("picture.ico")));
  const auto decoded = referenceDecode(dir.file("picture.bmp"));
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->width, 7);

  ui.savePath = dir.file("typed.dib");  // an extension the user typed is kept
  doc->OnSaveSelected();
  EXPECT_TRUE(fs::exists(dir.file("typed.dib")));

  ui.savePath.reset();  // cancelled
  ui.written.clear();
  doc->OnSaveSelected();
  EXPECT_TRUE(ui.written.empty());
}

// A save that writes fewer files than it should says so once, after the command and its
// busy cursor: how many of how many, and the first file that failed with its reason. The
// batch goes on past a failure; a save that writes everything says nothing.
TEST_F(DocSave, ASaveThatWritesLessSaysSoOnceAfterTheCommand) {
  AddIcons({0, 1, 1, 2});
  doc->selected = &doc->icons.At(1);
  const std::string notAFolder = dir.write("plain", {1});
  fs::create_directories(dir.path() / "2.ico");  // in the way of each command's second file
  struct Case {
    const char* command;
    void (CGlyphcrateDoc::*run)();
    std::string savePath;  // for the commands that ask for one file name
    std::string message;
  };
  const std::string second = Folder() + "2.ico: Is a directory";
  const Case cases[] = {
      {"save selected", &CGlyphcrateDoc::OnSaveSelected, notAFolder + "/x.ico",
       "保存失败: 已保存 0 个文件, 共 1 个。\n" + notAFolder + "/x.ico: Not a directory"},
      {"save all", &CGlyphcrateDoc::OnSaveAll, "", "保存失败: 已保存 3 个文件, 共 4 个。\n" + second},
      {"grouped", &CGlyphcrateDoc::OnSaveIconsGrouped, "", "保存失败: 已保存 2 个文件, 共 3 个。\n" + second},
      {"group", &CGlyphcrateDoc::OnSaveSelectedGroup, "", "保存失败: 已保存 1 个文件, 共 2 个。\n" + second},
      {"one file", &CGlyphcrateDoc::OnSaveIconsToOneFile, Folder() + "missing/all.ico",
       "保存失败: 已保存 0 个文件, 共 1 个。\n" + Folder() + "missing/all.ico: No such file or directory"},
  };
  for (const Case& c : cases) {
    ui.messages.clear();
    ui.events.clear();
    ui.savePath = c.savePath;
    AcceptFolder();
    (doc.get()->*c.run)();
    ASSERT_EQ(ui.messages.size(), 1u) << c.command;
    EXPECT_EQ(ui.messages[0].text, c.message) << c.command;
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(ui.messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(ui.events.back(), "message") << c.command << ": after the busy cursor";
  }

  fs::remove(dir.path() / "2.ico");
  ui.messages.clear();
  doc->OnSaveAll();
  doc->OnSaveIconsGrouped();
  EXPECT_TRUE(ui.messages.empty()) << "a save that writes everything is silent";
}

// A prefix that names a folder is refused by the dialog before anything is made or written.
TEST_F(DocSave, APrefixWithASlashIsRefusedBeforeAnythingIsWritten) {
  AddIcons({0, 1});
  ui.batchDialog = {{dir.file("made"), "no/such/", true}, {dir.file("made"), "../escaped-", true}};
  doc->OnSaveAll();
  EXPECT_TRUE(ui.written.empty());
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, std::string(text::kPrefixHasSlash) + "no/such/");
  EXPECT_EQ(ui.messages[1].text, std::string(text::kPrefixHasSlash) + "../escaped-");
  EXPECT_FALSE(fs::exists(dir.file("made")));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 0);
}

}  // namespace
}  // namespace glyph::test

namespace glyph::test {
namespace {

bool IsPngFile(const std::string& path) {
  const std::vector<unsigned char> bytes = readFile(path);
  return bytes.size() > 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
}

class DocSavePng : public DocTest {
 protected:
  std::vector<std::string> Written() const {
    std::vector<std::string> names;
    for (const std::string& path : ui.written) names.push_back(fs::path(path).filename().string());
    return names;
  }
};

TEST_F(DocSavePng, TheBatchBoxMakesEveryPictureAPngAndIsKept) {
  doc->icons.Append(MakeIconItem(16, 16, 0));
  doc->icons.Append(MakeIconItem(32, 32, 0));
  doc->bitmaps.Append(MakeBitmapItem(5, 3));
  ui.batchDialog = {{dir.path().string(), "p", false, OutputFormat::Png}};
  doc->OnSaveAll();
  ASSERT_EQ(Written(), (std::vector<std::string>{"p1.png", "p2.png", "p3.png"}));
  for (const std::string& path : ui.written) EXPECT_TRUE(IsPngFile(path)) << path;
  const auto bitmap = referenceDecode(ui.written[2]);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->width, 5);
  EXPECT_EQ(bitmap->height, 3);

  // The next opening shows the box checked; the group is written one PNG per icon.
  doc->selected = &doc->icons.At(1);
  ui.written.clear();
  ui.batchDialog = {{dir.path().string(), "g", false, OutputFormat::Png}};
  doc->OnSaveSelectedGroup();
  ASSERT_EQ(ui.batchDialogShown.size(), 2u);
  EXPECT_EQ(ui.batchDialogShown[1].format, OutputFormat::Png);
  EXPECT_EQ(Written(), (std::vector<std::string>{"g1.png", "g2.png"}));

  // Files that hold several icons stay icon files.
  ui.written.clear();
  doc->OnSaveIconsGrouped();
  EXPECT_EQ(Written(), (std::vector<std::string>{"g1.ico"}));
  EXPECT_EQ(IconFileImageCount(ui.written[0]), 2);

  // Cancelled: the box keeps its state; unchecked on OK: icon and bitmap files again.
  ui.batchDialog.clear();
  doc->OnSaveAll();
  EXPECT_EQ(doc->saveDialog->format, OutputFormat::Png);
  ui.written.clear();
  ui.batchDialog = {{dir.path().string(), "q", false, OutputFormat::IconFile}};
  doc->OnSaveAll();
  EXPECT_EQ(Written(), (std::vector<std::string>{"q1.ico", "q2.ico", "q3.bmp"}));
  EXPECT_EQ(doc->saveDialog->format, OutputFormat::IconFile);
}

TEST_F(DocSavePng, SaveSelectedWritesPngForTheTypeOrAPngName) {
  doc->icons.Append(MakeIconItem(16, 16, 0));
  doc->bitmaps.Append(MakeBitmapItem(4, 4));
  for (ImageItem* item : {&doc->icons.At(0), &doc->bitmaps.At(0)}) {
    doc->selected = item;
    for (const char* name : {"a.png", "b.PNG"}) {
      ui.savePath = dir.file(std::string(item->kind == ImageKind::Icon ? "icon-" : "bitmap-") + name);
      doc->OnSaveSelected();
      EXPECT_NE(ui.saveFilter.find("PNG 图像 (*.png)|*.png||"), std::string::npos);
      EXPECT_TRUE(IsPngFile(*ui.savePath)) << *ui.savePath;
    }
  }
  // Any other name keeps its kind's format.
  doc->selected = &doc->icons.At(0);
  ui.savePath = dir.file("c.png.ico");
  doc->OnSaveSelected();
  EXPECT_EQ(IconFileImageCount(dir.file("c.png.ico")), 1);
}

// What the file is named and holds follows the type chosen in the dialog, unless the typed
// name ends in an extension of a picture file: then that extension decides.
TEST_F(DocSavePng, SaveSelectedFollowsTheTypeChosenUnlessTheNameNamesOne) {
  doc->icons.Append(MakeIconItem(16, 16, 0));
  doc->bitmaps.Append(MakeBitmapItem(4, 4));
  struct Case {
    ImageKind kind;
    const char* typed;
    size_t type;  // 0: the picture's own file, 1: PNG
    const char* written;
    const char* holds;  // "png", "ico" or "bmp"
  };
  const Case cases[] = {
      {ImageKind::Icon, "i1", 1, "i1.png", "png"},
      {ImageKind::Icon, "i2", 0, "i2.ico", "ico"},
      {ImageKind::Icon, "icon.v2", 1, "icon.v2.png", "png"},
      {ImageKind::Icon, "icon.v3", 0, "icon.v3.ico", "ico"},
      {ImageKind::Icon, "i4.", 1, "i4.png", "png"},
      {ImageKind::Icon, "typed.ico", 1, "typed.ico", "ico"},
      {ImageKind::Icon, "typed.PNG", 0, "typed.PNG", "png"},
      {ImageKind::Bitmap, "b1", 1, "b1.png", "png"},
      {ImageKind::Bitmap, "b2", 0, "b2.bmp", "bmp"},
      {ImageKind::Bitmap, "b.v3", 1, "b.v3.png", "png"},
      {ImageKind::Bitmap, "b4.dib", 1, "b4.dib", "bmp"},
      {ImageKind::Bitmap, "b5.bmp", 1, "b5.bmp", "bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    doc->selected = c.kind == ImageKind::Icon ? &doc->icons.At(0) : &doc->bitmaps.At(0);
    ui.savePath = dir.file(c.typed);
    ui.saveType = c.type;
    ui.written.clear();
    doc->OnSaveSelected();
    // The dialog was given the same name to ask about replacing.
    EXPECT_EQ(ui.saveCompleted, dir.file(c.written));
    ASSERT_EQ(ui.written, std::vector<std::string>{dir.file(c.written)});
    const std::string holds = c.holds;
    const std::string written = dir.file(c.written);
    EXPECT_EQ(IsPngFile(written), holds == "png");
    EXPECT_EQ(IconFileImageCount(written) == 1, holds == "ico");
    const std::vector<unsigned char> bytes = readFile(written);
    EXPECT_EQ(bytes.size() > 2 && bytes[0] == 'B' && bytes[1] == 'M', holds == "bmp");
  }
  // A stream keeps its name and takes the type chosen.
  const SaveTarget stream = SaveTargetFor("-", OutputFormat::Png);
  EXPECT_EQ(stream.path, "-");
  EXPECT_EQ(stream.format, OutputFormat::Png);
  // A type index outside the dialog's list stands for its first type.
  const OutputFormat types[] = {OutputFormat::BitmapFile, OutputFormat::Png};
  EXPECT_EQ(ChosenType(types, 1), OutputFormat::Png);
  EXPECT_EQ(ChosenType(types, 7), OutputFormat::BitmapFile);
}

// The batch dialog offers its format only to the commands that write one file per picture;
// grouped files are icon files whatever it held, and the choice waits for the next command.
TEST_F(DocSavePng, TheBatchFormatIsOfferedOnlyWhereItApplies) {
  doc->icons.Append(MakeIconItem(16, 16, 0));
  doc->icons.Append(MakeIconItem(32, 32, 1));
  doc->selected = &doc->icons.At(0);
  ui.batchDialog = {{dir.path().string(), "a", false, OutputFormat::Png}};
  doc->OnSaveAll();
  // The grouped save's window shows the box unticked and sends IconFile back.
  ui.batchDialog = {{dir.path().string(), "g", false, OutputFormat::IconFile}};
  doc->OnSaveIconsGrouped();
  EXPECT_EQ(doc->saveDialog->format, OutputFormat::Png);
  EXPECT_EQ(doc->saveDialog->prefix, "g");
  ui.batchDialog = {{dir.path().string(), "s", false, OutputFormat::Png}};
  doc->OnSaveSelectedGroup();
  EXPECT_EQ(ui.batchFormatOffered, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(ui.batchDialogShown[2].format, OutputFormat::Png);
  EXPECT_EQ(Written(), (std::vector<std::string>{"a1.png", "a2.png", "g1.ico", "g2.ico", "s1.png"}));
}

}  // namespace
}  // namespace glyph::test
