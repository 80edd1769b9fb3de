// A picture that loads can be saved: the largest pictures the readers accept (256 MiB of
// colour rows) are written back, though an icon's mask comes on top of that.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "formats/bytes/limits.h"
#include "sources/bitmap_file_reader.h"
#include "sources/icon_file_reader.h"
#include "support/png_encoder.h"
#include "writers/conversions.h"
#include "writers/image_file_writer.h"
#include "writers/writer_fixtures.h"

namespace glyph {
namespace {

using wtest::Bytes;
using wtest::get16;
using wtest::get32;
using wtest::put16;
using wtest::put32;

class LargestPictureTest : public wtest::WriterTest {
 protected:
  // The image block of a written icon file: its header's fields and the file's size.
  void ExpectIconFile(const std::string& path, uint32_t side, uint16_t bitCount) {
    const uint64_t colour = uint64_t{side} * side * bitCount / 8;
    const uint64_t mask = uint64_t{(side + 31) / 32 * 4} * side;
    EXPECT_EQ(colour, limits::kMaxColourBytes) << "exactly at the readers' limit";
    EXPECT_EQ(std::filesystem::file_size(path),
              22 + 40 + 4 * (bitCount <= 8 ? 1u << bitCount : 0) + colour + mask);
    Bytes head(62);
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    EXPECT_EQ(get16(head, 4), 1);  // one image
    EXPECT_EQ(get16(head, 12), bitCount);
    EXPECT_EQ(get32(head, 14), 40 + 4 * (bitCount <= 8 ? 1u << bitCount : 0) + colour + mask);
    EXPECT_EQ(get32(head, 22 + 4), side);
    EXPECT_EQ(get32(head, 22 + 8), 2 * side);
  }
};

// 8192 x 8192 pixels of RGBA: an icon of 256 MiB of colour rows and 8 MiB of mask.
TEST_F(LargestPictureTest, AnIconOfTheLargestPngThatLoadsIsSaved) {
  constexpr uint32_t kSide = 8192;
  std::string ico;
  {
    test::PngPicture picture;
    picture.width = kSide;
    picture.height = kSide;
    picture.rows.assign(kSide, std::vector<uint8_t>(kSide * 4, 0));
    picture.rows[0][3] = 255;  // one opaque pixel, so that the mask is not all set
    picture.compressionLevel = 1;
    test::IcoEntry entry;
    entry.image = test::encodePng(picture);
    entry.bitCount = 32;
    ASSERT_FALSE(entry.image.empty());
    ico = dir.write("big.ico", test::buildIcoFile({entry}));
  }
  ImageItemList icons;
  ImageItemList standard;
  ASSERT_TRUE(ReadIconFile(ico, icons, standard));
  ASSERT_EQ(icons.Count(), 1);
  const WriteResult result = WriteImageFile(icons.At(0), dir.file("out.ico"));
  EXPECT_TRUE(result.ok) << result.reason;
  ExpectIconFile(dir.file("out.ico"), kSide, 32);
  wtest::DestroyIcons(icons);
  standard.Clear();
}

// A 16384 x 16384 8-bit bitmap (an RLE8 file of a few bytes) turned into an icon.
TEST_F(LargestPictureTest, TheLargestBitmapThatLoadsIsSavedAndConvertedAndSaved) {
  constexpr uint32_t kSide = 16384;
  Bytes bmp = {'B', 'M'};
  put32(bmp, 0);  // file size, filled in below
  put32(bmp, 0);
  put32(bmp, 14 + 40 + 8);
  put32(bmp, 40);
  put32(bmp, kSide);
  put32(bmp, kSide);
  put16(bmp, 1);
  put16(bmp, 8);
  put32(bmp, 1);  // BI_RLE8
  put32(bmp, 2);
  put32(bmp, 0);
  put32(bmp, 0);
  put32(bmp, 2);
  put32(bmp, 0);
  put32(bmp, 0x00000000);         // black
  put32(bmp, 0x00FFFFFF);         // white
  bmp.insert(bmp.end(), {0, 1});  // end of bitmap: every pixel is colour 0
  bmp[2] = static_cast<uint8_t>(bmp.size());

  ImageItem item;
  ASSERT_TRUE(ReadBitmapFile(dir.write("big.bmp", bmp), item));
  const WriteResult asBitmap = WriteImageFile(item, dir.file("out.bmp"));
  EXPECT_TRUE(asBitmap.ok) << asBitmap.reason;
  EXPECT_EQ(std::filesystem::file_size(dir.file("out.bmp")), 14 + 40 + 1024 + limits::kMaxColourBytes);

  ASSERT_TRUE(BitmapToIcon(item));
  const WriteResult asIcon = WriteImageFile(item, dir.file("out.ico"));
  EXPECT_TRUE(asIcon.ok) << asIcon.reason;
  ExpectIconFile(dir.file("out.ico"), kSide, 8);
  DestroyIcon(item.handle);
}

}  // namespace
}  // namespace glyph
