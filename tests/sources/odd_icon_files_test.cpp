// Files that other people's toolchains make and that the readers used to get wrong: icon
// groups that share one group directory, entries without a bit count, images of another
// size than their entry, and .ico files that hold something else. Pixels are checked
// against Pillow, an independent reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "formats/images/icon_composite.h"
#include "sources/bitmap_file_reader.h"
#include "sources/icon_file_reader.h"
#include "sources/load_budget.h"
#include "sources/module_icons.h"
#include "support/png_encoder.h"
#include "support/reference_decoder.h"
#include "support/resource_bombs.h"
#include "win32/images/image_handles.h"
#include "win32/modules/module_loader.h"
#include "writers/image_file_writer.h"
#include "writers/png_file_writer.h"
#include "writers/writer_fixtures.h"

namespace glyph {
namespace {

using test::referenceDecode;
using test::ReferenceTool;
using test::RgbaImage;
using wtest::Bytes;

class OddIconFiles : public wtest::WriterTest {
 protected:
  void TearDown() override {
    wtest::DestroyIcons(icons);
    for (const ImageItem& item : bitmaps) DeleteObject(item.handle);
    bitmaps.Clear();
    standard.Clear();
    wtest::WriterTest::TearDown();
  }

  // The icons of a module held in memory, with the budget that learnt what was left out.
  void loadModule(const Bytes& file, LoadBudget& budget) {
    HMODULE module = LoadLibraryFromBytes(ByteView(file.data(), file.size()));
    ASSERT_NE(module, nullptr);
    LoadModuleIcons(module, icons, standard, &budget);
    FreeLibrary(module);
  }

  // The picture as Pillow reads it; skips the test when Pillow is missing.
  static std::optional<RgbaImage> pillow(const std::string& path) {
    return referenceDecode(path, ReferenceTool::Pillow);
  }

  ImageItemList icons;
  ImageItemList standard;
  ImageItemList bitmaps;
};

#define NEEDS_PILLOW() \
  if (!test::referenceToolAvailable(ReferenceTool::Pillow)) GTEST_SKIP() << "Pillow is missing"

void expectSamePixels(const RgbaImage& got, const RgbaImage& want) {
  ASSERT_EQ(got.width, want.width);
  ASSERT_EQ(got.height, want.height);
  EXPECT_EQ(got.rgba, want.rgba);
}

size_t distinctPictures(const ImageItemList& items) {
  std::set<const IconImage*> pictures;
  for (const ImageItem& item : items) pictures.insert(FindIcon(item.handle));
  return pictures.size();
}

std::vector<Bytes> fourImages() {
  return {wtest::patternIcon(16, 16, 8, 1).Encode(), wtest::patternIcon(32, 32, 8, 2).Encode(),
          wtest::patternIcon(32, 32, 32, 3).Encode(), wtest::patternIcon(48, 48, 32, 4).Encode()};
}

// --- Groups that share one directory ---------------------------------------------------

TEST_F(OddIconFiles, GroupsThatNameOneDirectoryListEveryPictureOfIt) {
  for (const uint16_t groups : {uint16_t{20}, uint16_t{3000}}) {
    SCOPED_TRACE(std::to_string(groups) + " groups");
    LoadBudget budget;
    ASSERT_NO_FATAL_FAILURE(loadModule(test::moduleOfGroupsOnOneDirectory(fourImages(), groups), budget));
    ASSERT_EQ(icons.Count(), groups * 4);
    EXPECT_EQ(distinctPictures(icons), 4u) << "the pictures are shared, not decoded again";
    // Every group: its own number, the directory's four entries, its standard icon.
    ASSERT_EQ(standard.Count(), groups);
    for (int32_t g = 0; g < groups; ++g) {
      for (int32_t e = 0; e < 4; ++e) {
        const ImageItem& item = icons.At(g * 4 + e);
        EXPECT_EQ(item.groupIndex, g);
        EXPECT_EQ(item.origin.indexInGroup, e);
        EXPECT_EQ(item.handle == icons.At(e).handle, g == 0);
        EXPECT_EQ(FindIcon(item.handle), FindIcon(icons.At(e).handle));
      }
      EXPECT_EQ(standard.At(g).groupIndex, g);
      EXPECT_EQ(standard.At(g).bitCount, 32);
    }
    EXPECT_FALSE(budget.LeftSomethingOut());
    EXPECT_TRUE(budget.notes().empty());
    wtest::DestroyIcons(icons);
    standard.Clear();
  }
}

// 10,000 groups on one directory of 65,535 entries that all name one image: the directory
// once, then the image once for each group that names it again, and a note that says so.
TEST_F(OddIconFiles, ADirectoryNamingOneImageOverAndOverListsItOnceWhenNamedAgain) {
  const Bytes file = test::moduleOfSharedGroups(wtest::patternIcon(32, 32, 8, 5).Encode(), 10000, 65535);
  LoadBudget budget;
  ASSERT_NO_FATAL_FAILURE(loadModule(file, budget));
  EXPECT_EQ(icons.Count(), 65535 + 9999);
  EXPECT_LE(static_cast<uint64_t>(icons.Count()), file.size() / 8);
  EXPECT_EQ(distinctPictures(icons), 1u);
  ASSERT_EQ(budget.notes().size(), 1u);
  EXPECT_NE(budget.notes()[0].find(
                "its icon groups name 655350000 entries, naming the same images again and "
                "again through directories that several groups share; reading stopped after 75534"),
            std::string::npos)
      << budget.notes()[0];
}

// Many groups on one directory of many distinct images: what the module may list in all is
// bounded by its size, one entry for every 8 bytes.
TEST_F(OddIconFiles, RepeatedDirectoriesListNoMoreThanTheModuleSizeAllows) {
  std::vector<Bytes> images;
  for (uint32_t i = 0; i < 1000; ++i) images.push_back(wtest::patternIcon(2, 2, 4, i).Encode());
  const Bytes file = test::moduleOfGroupsOnOneDirectory(images, 2000);
  LoadBudget budget;
  ASSERT_NO_FATAL_FAILURE(loadModule(file, budget));
  EXPECT_EQ(static_cast<uint64_t>(icons.Count()), file.size() / 8);
  ASSERT_EQ(budget.notes().size(), 1u);
  EXPECT_NE(budget.notes()[0].find("its icon groups name 2000000 entries, more than a module of " +
                                   std::to_string(file.size()) + " bytes may list (one for every 8 bytes)"),
            std::string::npos)
      << budget.notes()[0];
}

// --- Entries without a bit count -------------------------------------------------------

// An entry with bit count 0 and colour count 0 over an 8-bit image is the 8-bit image it
// holds, and is saved as one: the written entry says 8 bits and Pillow sees the same pixels
// as in the original (with its entry mended, since Pillow trusts the entry's depth).
TEST_F(OddIconFiles, AnEntryWithoutBitCountIsItsImagesDepth) {
  NEEDS_PILLOW();
  const wtest::IconPicture picture = wtest::patternIcon(32, 32, 8, 7);
  wtest::IcoEntry entry = wtest::entryFor(picture);
  const std::string mended = dir.write("mended.ico", wtest::icoFile({entry}));
  entry.bitCount = 0;
  entry.colorCount = 0;
  ASSERT_TRUE(ReadIconFile(dir.write("favicon.ico", wtest::icoFile({entry})), icons, standard));
  ASSERT_EQ(icons.Count(), 1);
  EXPECT_EQ(icons.At(0).bitCount, 8);
  const std::string saved = dir.file("saved.ico");
  ASSERT_TRUE(WriteImageFile(icons.At(0), saved));
  const Bytes written = wtest::readFile(saved);
  ASSERT_GE(written.size(), 22u);
  EXPECT_EQ(wtest::get16(written, 6 + 6), 8u) << "the written entry's bit count";
  EXPECT_EQ(wtest::get16(wtest::imageOfEntry(written, 0), 14), 8u) << "the written image's own depth";
  const auto got = pillow(saved);
  const auto want = pillow(mended);
  ASSERT_TRUE(got && want);
  expectSamePixels(*got, *want);

  // The same entry in a module's group: the fixture's entry says 32 bits; make it say 0.
  Bytes module = test::moduleOfGroupsOnOneDirectory({picture.Encode()}, 1);
  const Bytes entryBytes = {32, 32, 0, 0, 1, 0, 32, 0};
  const auto at = std::search(module.begin(), module.end(), entryBytes.begin(), entryBytes.end());
  ASSERT_NE(at, module.end());
  at[6] = 0;
  wtest::DestroyIcons(icons);
  standard.Clear();
  LoadBudget budget;
  ASSERT_NO_FATAL_FAILURE(loadModule(module, budget));
  ASSERT_EQ(icons.Count(), 1);
  EXPECT_EQ(icons.At(0).bitCount, 8);
}

// --- Images of another size than their entry ---------------------------------------------

// A 194 x 313 image under a group entry of 0 x 0 (which stands for 256 x 256) is recorded at
// its own size, the size its handle holds, and saved with Pillow's pixels.
TEST_F(OddIconFiles, AnImageOfAnotherSizeThanItsEntryKeepsItsOwnSize) {
  NEEDS_PILLOW();
  const wtest::IconPicture picture = wtest::patternIcon(194, 313, 32, 9);
  const Bytes image = picture.Encode();
  std::vector<uint8_t> file = test::moduleOfGroupsOnOneDirectory({image}, 1);
  // The fixture's directory says 32 x 32: make it say 0 x 0, as the real file does.
  const Bytes entryBytes = {32, 32, 0, 0, 1, 0, 32, 0};
  const auto at = std::search(file.begin(), file.end(), entryBytes.begin(), entryBytes.end());
  ASSERT_NE(at, file.end());
  at[0] = 0;
  at[1] = 0;
  LoadBudget budget;
  ASSERT_NO_FATAL_FAILURE(loadModule(file, budget));
  ASSERT_EQ(icons.Count(), 1);
  const ImageItem& item = icons.At(0);
  EXPECT_EQ(item.width, 194);
  EXPECT_EQ(item.height, 313);
  const PictureSize held = iconSize(*FindIcon(item.handle));
  EXPECT_EQ(held.width, 194u);
  EXPECT_EQ(held.height, 313u);
  EXPECT_EQ(standard.Count(), 0) << "no 32 x 32 picture";

  const std::string png = dir.file("tall.png");
  ASSERT_TRUE(WritePngFile(item, png));
  // Pillow takes an icon image's size from its own header, whatever the entry says.
  wtest::IcoEntry entry = wtest::entryFor(picture);
  entry.width = 0;
  entry.height = 0;
  const auto want = pillow(dir.write("tall.ico", wtest::icoFile({entry})));
  const auto got = pillow(png);
  ASSERT_TRUE(got && want);
  expectSamePixels(*got, *want);
}

// --- Files named .ico that hold something else ------------------------------------------

// A PNG file named .ico is an icon file of one 32-bit image at the PNG's size.
TEST_F(OddIconFiles, APngFileNamedIcoIsOneIcon) {
  NEEDS_PILLOW();
  std::vector<uint8_t> rgba(40 * 24 * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7 + i / 97);
  const Bytes png = test::encodeRgbaPng(40, 24, rgba);
  const std::string path = dir.write("favicon.ico", png);
  std::string why;
  ASSERT_TRUE(ReadIconFile(path, icons, standard, &why)) << why;
  ASSERT_EQ(icons.Count(), 1);
  const ImageItem& item = icons.At(0);
  EXPECT_EQ(item.kind, ImageKind::Icon);
  EXPECT_EQ(item.width, 40);
  EXPECT_EQ(item.height, 24);
  EXPECT_EQ(item.bitCount, 32);
  EXPECT_EQ(item.planes, 1);
  EXPECT_TRUE(item.origin.storedAsPng);
  EXPECT_EQ(item.origin.indexInGroup, 0);
  EXPECT_EQ(item.SourcePath(), path);
  const std::string saved = dir.file("saved.png");
  ASSERT_TRUE(WritePngFile(item, saved));
  const auto got = pillow(saved);
  const auto want = pillow(dir.write("favicon.png", png));
  ASSERT_TRUE(got && want);
  expectSamePixels(*got, *want);
}

// A bitmap file named .ico is the bitmap a .bmp of the same bytes gives, when the caller
// takes bitmaps; otherwise it is refused as what it is.
TEST_F(OddIconFiles, ABitmapFileNamedIcoIsThatBitmap) {
  NEEDS_PILLOW();
  const Bytes bmp = wtest::bmpFile(wtest::patternIcon(20, 12, 8, 11));
  const std::string path = dir.write("favicon.ico", bmp);
  std::string why;
  ASSERT_TRUE(ReadIconFile(path, icons, standard, &why, nullptr, nullptr, &bitmaps)) << why;
  EXPECT_EQ(icons.Count(), 0);
  EXPECT_EQ(standard.Count(), 0);
  ASSERT_EQ(bitmaps.Count(), 1);
  const ImageItem& item = bitmaps.At(0);
  ImageItem asBmp;
  ASSERT_TRUE(ReadBitmapFile(dir.write("favicon.bmp", bmp), asBmp));
  EXPECT_EQ(item.kind, ImageKind::Bitmap);
  EXPECT_EQ(item.width, asBmp.width);
  EXPECT_EQ(item.height, asBmp.height);
  EXPECT_EQ(item.bitCount, asBmp.bitCount);
  EXPECT_EQ(item.planes, asBmp.planes);
  EXPECT_EQ(item.groupIndex, -1);
  EXPECT_EQ(item.SourcePath(), path);
  const std::string saved = dir.file("saved.bmp");
  ASSERT_TRUE(WriteBitmapFile(item, saved));
  const auto got = pillow(saved);
  const auto want = pillow(dir.file("favicon.bmp"));
  ASSERT_TRUE(got && want);
  expectSamePixels(*got, *want);
  DeleteObject(asBmp.handle);

  // Without a list for bitmaps (the program's own icon, say) the file is refused by name.
  EXPECT_FALSE(ReadIconFile(path, icons, standard, &why));
  EXPECT_EQ(why, "a bitmap file, not an icon file");
}

TEST_F(OddIconFiles, AFileThatIsNoIconFileSaysWhatItIs) {
  Bytes riff = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'A', 'C', 'O', 'N'};
  riff.resize(48);
  Bytes brokenPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  const std::vector<std::pair<Bytes, std::string>> cases = {
      {wtest::icoFile({wtest::entryFor(wtest::patternIcon(16, 16, 8, 1))}, 2),
       "a cursor file (type 2), not an icon file"},
      {riff, "a RIFF file, not an icon file"},
      {{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "a GIF file, not an icon file"},
      {{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F'}, "a JPEG file, not an icon file"},
      {{0, 0, 1, 0, 1}, "too short for an icon directory"},
      {{}, "too short for an icon directory"},
      {{1, 0, 1, 0, 1, 0}, "not an icon file (reserved field 1, type 1)"},
      {{0, 0, 1, 0, 0, 0}, "the icon directory lists no images"},
  };
  for (const auto& [file, reason] : cases) {
    std::string why;
    EXPECT_FALSE(ReadIconFile(dir.write("odd.ico", file), icons, standard, &why, nullptr, nullptr, &bitmaps));
    EXPECT_EQ(why, reason);
    EXPECT_EQ(icons.Count() + bitmaps.Count(), 0);
  }
  std::string why;
  EXPECT_FALSE(ReadIconFile(dir.write("broken.ico", brokenPng), icons, standard, &why));
  EXPECT_EQ(why.rfind("a PNG file whose image cannot be read: ", 0), 0u) << why;
}

}  // namespace
}  // namespace glyph
