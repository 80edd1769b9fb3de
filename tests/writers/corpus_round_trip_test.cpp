// Real icon and bitmap files read, written back at their own depth, and compared with the
// source: byte for byte where the depth and layout are kept, and as two independent
// decoders see them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "sources/bitmap_file_reader.h"
#include "sources/icon_file_reader.h"
#include "writers/image_file_writer.h"
#include "writers/multi_icon_writer.h"
#include "writers/round_trip_fixtures.h"

namespace glyph {
namespace {

using test::referenceDecode;
using wtest::behindHeader;
using wtest::Bytes;
using wtest::differences;
using wtest::expectSameStoredBitmap;
using wtest::filesIn;
using wtest::get16;
using wtest::get32;
using wtest::readFile;
using wtest::ReferenceTool;
using wtest::storedAsWeWriteIt;

using CorpusRoundTripTest = wtest::ReferenceRoundTripTest;

TEST_F(CorpusRoundTripTest, EveryIconOfEveryIconFileKeepsItsPixels) {
  GLYPHCRATE_NEEDS_CORPUS();
  int images = 0;
  for (const std::string& path : filesIn(wtest::sharedCorpus() / "ico")) {
    SCOPED_TRACE(path);
    const Bytes source = readFile(path);
    ImageItemList icons;
    ImageItemList standard;
    ASSERT_TRUE(ReadIconFile(path, icons, standard));
    ASSERT_EQ(icons.Count(), get16(source, 4)) << "every image of the corpus is sound";

    for (int32_t i = 0; i < icons.Count(); ++i) {
      SCOPED_TRACE("image " + std::to_string(i));
      const ImageItem& item = icons.At(i);
      const std::string written = dir.file("icon" + std::to_string(i) + ".ico");
      ASSERT_TRUE(WriteImageFile(item, written));
      const Bytes sourceImage = wtest::imageOfEntry(source, i);
      const Bytes writtenImage = wtest::imageOfEntry(readFile(written), 0);
      if (wtest::isPng(sourceImage)) {
        EXPECT_EQ(get16(writtenImage, 14), 32) << "a PNG becomes a 32-bit image with alpha";
      } else {
        EXPECT_EQ(get16(writtenImage, 14), get16(sourceImage, 14)) << "the depth is kept";
        if (storedAsWeWriteIt(sourceImage)) {
          EXPECT_EQ(behindHeader(writtenImage), behindHeader(sourceImage));
        }
      }

      const auto expected = referenceDecode(path, ReferenceTool::ImageMagick, i);
      const auto actual = referenceDecode(written, ReferenceTool::ImageMagick);
      ASSERT_TRUE(expected && actual);
      EXPECT_EQ(differences(*expected, *actual), "");
      // Pillow takes an icon file's largest image: give it the source image alone.
      const std::string alone = dir.write(
          "source.ico", wtest::singleImageIco(sourceImage, source[6 + 16 * static_cast<size_t>(i)],
                                              source[7 + 16 * static_cast<size_t>(i)], item.bitCount));
      const auto pillowExpected = referenceDecode(alone, ReferenceTool::Pillow);
      const auto pillowActual = referenceDecode(written, ReferenceTool::Pillow);
      ASSERT_TRUE(pillowExpected && pillowActual) << "Pillow opens both";
      EXPECT_EQ(differences(*pillowExpected, *pillowActual), "") << "as Pillow sees it";
      ++images;
    }

    // All of them in one file: each image as the single writer gives it.
    const std::string all = dir.file("all.ico");
    ASSERT_TRUE(WriteMultiIconFile(icons, all));
    const Bytes multi = readFile(all);
    ASSERT_EQ(get16(multi, 4), icons.Count());
    for (int32_t i = 0; i < icons.Count(); ++i) {
      const Bytes single = wtest::imageOfEntry(readFile(dir.file("icon" + std::to_string(i) + ".ico")), 0);
      EXPECT_EQ(wtest::imageOfEntry(multi, i), single) << "image " << i;
      const auto expected = referenceDecode(path, ReferenceTool::ImageMagick, i);
      const auto actual = referenceDecode(all, ReferenceTool::ImageMagick, i);
      ASSERT_TRUE(expected && actual);
      EXPECT_EQ(differences(*expected, *actual), "") << "image " << i;
    }
    wtest::DestroyIcons(icons);
  }
  EXPECT_EQ(images, 11);
}

// Bitmaps written back at their depth. 16-bit bit-field layouts other than 5-5-5 are read
// back by the platform in the plain 5-5-5 layout, so those lose the lowest green bit.
TEST_F(CorpusRoundTripTest, EveryGoodBitmapKeepsItsPixels) {
  GLYPHCRATE_NEEDS_CORPUS();
  const std::vector<std::string> fiveSixFive = {"rgb16-565.bmp", "rgb16-565pal.bmp"};
  const std::string pillowMisreads = "pal4rle.bmp";  // Debian 12's Pillow decodes RLE4 wrongly
  int bitmaps = 0;
  for (const std::string& path : filesIn(wtest::sharedCorpus() / "bmpsuite/g")) {
    SCOPED_TRACE(path);
    ImageItem item;
    ASSERT_TRUE(ReadBitmapFile(path, item));
    const std::string written = dir.file("out.bmp");
    ASSERT_TRUE(WriteImageFile(item, written));
    const Bytes file = readFile(written);
    EXPECT_EQ(get16(file, 28), item.bitCount);

    const std::string name = std::filesystem::path(path).filename().string();
    expectSameStoredBitmap(readFile(path), file);
    const bool coarse = std::count(fiveSixFive.begin(), fiveSixFive.end(), name) > 0;
    // A 32-bit bitmap without alpha is written with 0 in the fourth byte, which decoders
    // read as no alpha or as clear; the colours are what count there.
    const wtest::PixelTolerance tolerance{.colour = coarse ? 8 : 0, .alpha = item.bitCount != 32};
    for (const ReferenceTool tool : {ReferenceTool::ImageMagick, ReferenceTool::Pillow}) {
      if (tool == ReferenceTool::Pillow && name == pillowMisreads) continue;
      const auto expected = referenceDecode(path, tool);
      const auto actual = referenceDecode(written, tool);
      ASSERT_TRUE(actual) << "the written file opens";
      if (!expected) continue;  // Pillow refuses some forms (RLE4) of the source
      EXPECT_EQ(differences(*expected, *actual, tolerance), "")
          << (tool == ReferenceTool::Pillow ? "Pillow" : "ImageMagick");
    }
    DeleteObject(item.handle);
    ++bitmaps;
  }
  EXPECT_EQ(bitmaps, 23);
}

}  // namespace
}  // namespace glyph
