// Icon files of pictures with a side of 256 pixels or more: their directory entries store 0
// for that side, with and without PNG storage, and independent readers see the whole picture
// (the low 8 bits of 313 made a 194 x 57 entry that readers going by the entry cut it to).
#include <gtest/gtest.h>

#include "formats/images/icon_composite.h"
#include "sources/icon_file_reader.h"
#include "support/reference_decoder.h"
#include "writers/conversions.h"
#include "writers/image_file_writer.h"
#include "writers/multi_icon_writer.h"
#include "writers/writer_fixtures.h"

namespace glyph {
namespace {

using test::referenceDecode;
using test::ReferenceTool;
using wtest::Bytes;
using wtest::get16;
using wtest::OwnedIcon;
using wtest::readFile;

class LargeEntrySidesTest : public wtest::WriterTest {
 protected:
  void SetUp() override {
    WriterTest::SetUp();
    if (!test::referenceToolAvailable(ReferenceTool::Pillow) ||
        !test::referenceToolAvailable(ReferenceTool::ImageMagick)) {
      GTEST_SKIP() << "Pillow or ImageMagick is missing";
    }
  }

  // The written file as readers see it: Pillow decodes expected (its default image, the
  // largest), pixel for pixel; ImageMagick and our own reader, which size image `entry` by
  // its directory entry, take it as at least 256 high or wide where it is.
  void ExpectReadersSee(const std::string& path, int entry, const RgbaPixels& expected) {
    const auto pillow = referenceDecode(path, ReferenceTool::Pillow);
    ASSERT_TRUE(pillow) << "Pillow refused " << path;
    ASSERT_EQ(pillow->width, static_cast<int>(expected.width));
    ASSERT_EQ(pillow->height, static_cast<int>(expected.height));
    for (uint32_t y = 0; y < expected.height; ++y) {
      for (uint32_t x = 0; x < expected.width; ++x) {
        const uint8_t* want = expected.row(y) + size_t{x} * 4;
        const uint8_t* got = pillow->pixel(static_cast<int>(x), static_cast<int>(y));
        ASSERT_EQ(got[3], want[3]) << "alpha at " << x << "," << y;
        // Pillow keeps the colour under a set mask; only visible pixels must agree.
        if (want[3] == 0) continue;
        ASSERT_EQ(Bytes(got, got + 3), Bytes(want, want + 3)) << "colour at " << x << "," << y;
      }
    }

    const auto magick = referenceDecode(path, ReferenceTool::ImageMagick, entry);
    ASSERT_TRUE(magick) << "ImageMagick refused " << path;
    EXPECT_GE(magick->width, std::min<int>(static_cast<int>(expected.width), 256));
    EXPECT_GE(magick->height, std::min<int>(static_cast<int>(expected.height), 256));

    ImageItemList icons;
    ImageItemList standard;
    ASSERT_TRUE(ReadIconFile(path, icons, standard));
    ASSERT_GT(icons.Count(), entry);
    EXPECT_GE(uint32_t{icons.At(entry).width}, std::min<uint32_t>(expected.width, 256));
    EXPECT_GE(uint32_t{icons.At(entry).height}, std::min<uint32_t>(expected.height, 256));
    wtest::DestroyIcons(icons);
    standard.Clear();
  }
};

// A 194 x 313 icon beside a 48 x 48 one: alone and in one file with the small one, stored as
// header and pixels and (with the option) as PNG, its entry holds 194 and 0. (32 bits with
// translucent alpha: its PNG is RGBA, the one form whose transparency Pillow keeps inside an
// icon file; it drops a palette PNG's tRNS there.)
TEST_F(LargeEntrySidesTest, TallIconIsStoredWithZeroHeightInEveryIconFile) {
  OwnedIcon tall(wtest::patternIcon(194, 313, 32, 3));
  OwnedIcon small(wtest::patternIcon(48, 48, 8, 4));
  ASSERT_NE(tall.get(), 0u);
  ASSERT_NE(small.get(), 0u);
  const auto picture = compositeIcon(*FindIcon(tall.get()));
  ASSERT_TRUE(picture);

  for (const bool png : {false, true}) {
    SCOPED_TRACE(png ? "stored as PNG" : "stored as header and pixels");
    const IconFileOptions options{png};

    const std::string single = dir.file(png ? "tall-png.ico" : "tall.ico");
    ASSERT_TRUE(WriteIconFile(tall.get(), 32, single, options));
    const Bytes file = readFile(single);
    EXPECT_EQ(file[6], 194);
    EXPECT_EQ(file[7], 0);
    EXPECT_EQ(Bytes(file.begin() + 22, file.begin() + 26) == (Bytes{0x89, 'P', 'N', 'G'}), png);
    ExpectReadersSee(single, 0, *picture);

    ImageItemList list;
    list.Append(wtest::IconItemOf(small.get(), 8));
    list.Append(wtest::IconItemOf(tall.get(), 32));
    const std::string both = dir.file(png ? "both-png.ico" : "both.ico");
    ASSERT_TRUE(WriteMultiIconFile(list, both, options));
    const Bytes multi = readFile(both);
    EXPECT_EQ(multi[6], 48);
    EXPECT_EQ(multi[7], 48);
    EXPECT_EQ(multi[22], 194);
    EXPECT_EQ(multi[23], 0);
    ExpectReadersSee(both, 1, *picture);
  }
}

// A 300 x 256 bitmap turned into an icon and saved: 0 in both size bytes (its width's low
// 8 bits were 44), and readers get the bitmap's own pixels, every one opaque.
TEST_F(LargeEntrySidesTest, WideBitmapTurnedIntoAnIconIsStoredWithZeroWidth) {
  const HBITMAP bitmap = wtest::makeBitmap(300, 256, 24, 9);
  const auto picture = bitmapPixels(*FindBitmap(bitmap));
  ASSERT_TRUE(picture);
  ImageItem item = wtest::BitmapItemOf(bitmap, 24);
  ASSERT_TRUE(BitmapToIcon(item));
  const OwnedIcon icon(item.handle);

  for (const bool png : {false, true}) {
    SCOPED_TRACE(png ? "stored as PNG" : "stored as header and pixels");
    const std::string path = dir.file(png ? "wide-png.ico" : "wide.ico");
    ASSERT_TRUE(WriteIconFile(icon.get(), 24, path, IconFileOptions{png}));
    const Bytes file = readFile(path);
    EXPECT_EQ(file[6], 0);
    EXPECT_EQ(file[7], 0);
    ExpectReadersSee(path, 0, *picture);
  }
}

}  // namespace
}  // namespace glyph
