// Icons and bitmaps extracted from real modules, written out and compared with the
// resources they came from: byte for byte where the depth and layout are kept, and as an
// independent decoder sees the resource and the written file.
#include <gtest/gtest.h>

#include "win32/modules/module_loader.h"
#include "sources/module_bitmaps.h"
#include "sources/module_icons.h"
#include "support/module_builder.h"
#include "writers/image_file_writer.h"
#include "writers/round_trip_fixtures.h"

namespace glyph {
namespace {

using test::referenceDecode;
using wtest::Bytes;
using wtest::differences;
using wtest::get16;
using wtest::get32;
using wtest::readFile;
using wtest::ReferenceTool;

const std::string kNsisIcons = "/usr/share/nsis/Contrib/Graphics/Icons/";

// Holds one loaded module with the icons and bitmaps extracted from it. A test calls load, then
// hands each item and its source bytes to expectIconKept or expectBitmapKept; TearDown releases
// whatever is left.
class ModuleRoundTripTest : public wtest::ReferenceRoundTripTest {
 protected:
  void TearDown() override {
    // Handles and module go before the base fixture is torn down, also when a failed ASSERT ended
    // the test body early.
    releaseAll();
    wtest::ReferenceRoundTripTest::TearDown();
  }

  // May run more than once in a test: the bitmap list is cleared and module set to null, so a
  // second call neither deletes a bitmap twice nor frees the library again.
  void releaseAll() {
    wtest::DestroyIcons(icons);
    standard.Clear();
    for (const ImageItem& item : bitmaps) EXPECT_TRUE(DeleteObject(item.handle));
    bitmaps.Clear();
    if (module != nullptr) {
      EXPECT_TRUE(FreeLibrary(module));
    }
    module = nullptr;
  }

  // Overwrites module, so an earlier one must have gone through releaseAll first. A failed ASSERT
  // returns from this helper alone; the tests therefore check the list counts before they index
  // into them.
  void load(const std::string& path) {
    module = LoadLibraryA(path);
    ASSERT_NE(module, nullptr) << path;
    ASSERT_TRUE(LoadModuleIcons(module, icons, standard));
    ASSERT_TRUE(LoadModuleBitmaps(module, bitmaps));
  }

  // Writes an extracted icon and compares it with the icon image it was made from.
  void expectIconKept(const ImageItem& item, const Bytes& sourceImage, uint8_t width, uint8_t height) {
    const std::string written = dir.file("icon.ico");
    ASSERT_TRUE(WriteImageFile(item, written));
    const Bytes image = wtest::imageOfEntry(readFile(written), 0);
    if (wtest::isPng(sourceImage)) {
      // Offset 14 of the image header is the bit count, so a PNG source is expected back as a
      // 32-bit bitmap image. A PNG would show the letters DR of its IHDR chunk here, 0x5244.
      EXPECT_EQ(get16(image, 14), 32);
    } else {
      EXPECT_EQ(get16(image, 14), get16(sourceImage, 14)) << "the depth is kept";
      // Bytes behind the header are compared just for sources laid out as the writer does it; for
      // the others the decoded pixels below decide.
      if (wtest::storedAsWeWriteIt(sourceImage)) {
        EXPECT_EQ(wtest::behindHeader(image), wtest::behindHeader(sourceImage));
      }
    }
    // The decoder takes a file, so the bare resource image gets a one-entry directory. width and
    // height are directory bytes, in which 0 stands for 256.
    const std::string source = dir.write("source.ico",
                                         wtest::singleImageIco(sourceImage, width, height, item.bitCount));
    // ImageMagick reads no 16-bit icon images; Pillow does.
    const ReferenceTool tool = item.bitCount == 16 ? ReferenceTool::Pillow : ReferenceTool::ImageMagick;
    const auto expected = referenceDecode(source, tool);
    const auto actual = referenceDecode(written, tool);
    ASSERT_TRUE(expected && actual);
    EXPECT_EQ(differences(*expected, *actual), "");
  }

  // Writes an extracted bitmap and compares it with the bitmap file it was made from.
  void expectBitmapKept(const ImageItem& item, const Bytes& sourceFile, int colourTolerance = 0) {
    const std::string written = dir.file("bitmap.bmp");
    ASSERT_TRUE(WriteImageFile(item, written));
    wtest::expectSameStoredBitmap(sourceFile, readFile(written));
    const auto expected = referenceDecode(dir.write("source.bmp", sourceFile));
    const auto actual = referenceDecode(written);
    ASSERT_TRUE(expected && actual);
    // Alpha is left out for 32-bit bitmaps, since decoders disagree on a fourth byte that may be
    // mere padding.
    EXPECT_EQ(differences(*expected, *actual, {.colour = colourTolerance, .alpha = item.bitCount != 32}), "");
  }

  HMODULE module = nullptr;
  ImageItemList icons;
  ImageItemList standard;
  ImageItemList bitmaps;
};

class WindresRoundTripTest : public ModuleRoundTripTest,
                             public testing::WithParamInterface<test::ModuleArch> {};

TEST_P(WindresRoundTripTest, EveryIconAndBitmapOfTheModuleIsWrittenAsStored) {
  GLYPHCRATE_NEEDS_CORPUS();
  const std::string corpus = wtest::sharedCorpus().string();
  std::vector<std::string> iconFiles = {
      corpus + "/ico/black_and_white.ico", corpus + "/ico/hopper.ico",
      corpus + "/ico/python.ico",          corpus + "/ico/pillow.ico",
      corpus + "/ico/hopper_draw.ico",     kNsisIcons + "modern-install.ico",
      kNsisIcons + "llama-blue.ico",       kNsisIcons + "orange-install.ico"};
  const std::vector<std::string> bitmapNames = {
      "pal1.bmp",    "pal1bg.bmp",  "pal4.bmp",        "pal4rle.bmp",  "pal8-0.bmp",
      "pal8os2.bmp", "pal8rle.bmp", "pal8topdown.bmp", "rgb16.bmp",    "rgb24.bmp",
      "rgb32.bmp",   "rgb32bf.bmp", "pal8v5.bmp",      "pal8w126.bmp", "rgb16-565.bmp"};
  // Made here: depths that the files above lack.
  const Bytes madeIcons = wtest::icoFile({wtest::entryFor(wtest::patternIcon(32, 32, 4, 1)),
                                          wtest::entryFor(wtest::patternIcon(24, 24, 24, 2)),
                                          wtest::entryFor(wtest::patternIcon(16, 16, 16, 3)),
                                          wtest::entryFor(wtest::patternIcon(32, 32, 1, 4))});

  test::ModuleBuilder builder(GetParam());
  std::vector<Bytes> icoSources;
  for (const std::string& path : iconFiles) icoSources.push_back(readFile(path));
  icoSources.push_back(madeIcons);
  for (size_t i = 0; i < icoSources.size(); ++i) {
    // Numbers start at 1: source i becomes group i + 1 and, with groups listed in number order,
    // comes back with groupIndex i.
    builder.iconFile(ResourceName::Number(static_cast<uint16_t>(i + 1)), icoSources[i]);
  }
  std::vector<Bytes> bitmapSources;
  for (size_t i = 0; i < bitmapNames.size(); ++i) {
    bitmapSources.push_back(readFile(corpus + "/bmpsuite/g/" + bitmapNames[i]));
    builder.bitmapFile(ResourceName::Number(static_cast<uint16_t>(i + 1)), bitmapSources[i]);
  }
  load(builder.build(dir));

  // Groups come in the order of their numbers, and each group's icons in entry order.
  int32_t next = 0;
  for (size_t g = 0; g < icoSources.size(); ++g) {
    const Bytes& ico = icoSources[g];
    for (int e = 0; e < get16(ico, 4); ++e, ++next) {
      SCOPED_TRACE("group " + std::to_string(g + 1) + ", image " + std::to_string(e));
      ASSERT_LT(next, icons.Count());
      EXPECT_EQ(icons.At(next).groupIndex, static_cast<int32_t>(g));
      // Directory entries are 16 bytes each behind a 6-byte header: image 2 has its entry at 38,
      // with the width in byte 38 and the height in byte 39.
      const size_t entry = 6 + 16 * static_cast<size_t>(e);
      expectIconKept(icons.At(next), wtest::imageOfEntry(ico, e), ico[entry], ico[entry + 1]);
    }
  }
  // Catches extra icons, which the loop over the sources would not notice.
  EXPECT_EQ(next, icons.Count());

  ASSERT_EQ(bitmaps.Count(), static_cast<int32_t>(bitmapNames.size()));
  for (size_t i = 0; i < bitmapNames.size(); ++i) {
    SCOPED_TRACE(bitmapNames[i]);
    // Eight levels are about one step of a 5-bit channel widened to 8 bits (255 / 31), where
    // decoders may round differently.
    expectBitmapKept(bitmaps.At(static_cast<int32_t>(i)), bitmapSources[i],
                     bitmapNames[i] == "rgb16-565.bmp" ? 8 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Archs, WindresRoundTripTest,
                         testing::Values(test::ModuleArch::x86, test::ModuleArch::x64),
                         [](const testing::TestParamInfo<test::ModuleArch>& param) {
                           return param.param == test::ModuleArch::x86 ? "x86" : "x64";
                         });

// The first icon image of the module's only icon group.
Bytes firstGroupIcon(HMODULE module) {
  // Stays empty if the module has no icon group. The callback returns false to stop the
  // enumeration at the first name.
  Bytes group;
  EnumResourceNamesA(module, RT_GROUP_ICON, [&](const ResourceName& name) {
    const ByteView bytes = LockResource(LoadResource(module, FindResourceA(module, name, RT_GROUP_ICON)));
    group.assign(bytes.data(), bytes.data() + bytes.size());
    return false;
  });
  // Group entries take 14 bytes, against 16 in an icon file, and end in the number of an RT_ICON
  // resource instead of a file offset. For the first entry that number is at 6 + 12 = 18.
  if (group.size() < 6 + 14) return {};
  const ByteView icon = LockResource(
      LoadResource(module, FindResourceA(module, ResourceName::Number(get16(group, 6 + 12)), RT_ICON)));
  return Bytes(icon.data(), icon.data() + icon.size());
}

// Gives the first bitmap resource as stored, without the file header of a .bmp; the caller adds
// one with bitmapFileFromPacked. Empty if the module has no bitmap.
Bytes firstBitmap(HMODULE module) {
  Bytes packed;
  EnumResourceNamesA(module, RT_BITMAP, [&](const ResourceName& name) {
    const ByteView bytes = LockResource(LoadResource(module, FindResourceA(module, name, RT_BITMAP)));
    packed.assign(bytes.data(), bytes.data() + bytes.size());
    return false;
  });
  return packed;
}

TEST_F(ModuleRoundTripTest, InstallerStubsKeepTheirIconAndBitmap) {
  int stubs = 0;
  for (const std::string& path : wtest::filesIn("/usr/share/nsis/Stubs")) {
    if (path.ends_with("/uninst")) continue;  // not a module
    SCOPED_TRACE(path);
    load(path);
    ASSERT_EQ(icons.Count(), 1);
    ASSERT_EQ(bitmaps.Count(), 1);
    const Bytes icon = firstGroupIcon(module);
    // The header's height counts colour and mask rows together, so 64 means an icon 32 high. The
    // cast turns 256 into 0, as a directory entry writes it.
    expectIconKept(icons.At(0), icon, static_cast<uint8_t>(get32(icon, 4)),
                   static_cast<uint8_t>(get32(icon, 8) / 2));
    expectBitmapKept(bitmaps.At(0), wtest::bitmapFileFromPacked(firstBitmap(module)));
    releaseAll();
    ++stubs;
  }
  // An exact count keeps the test from passing on an empty folder.
  EXPECT_EQ(stubs, 18);
}

}  // namespace
}  // namespace glyph
