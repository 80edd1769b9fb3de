// The figures a save is checked with before it begins: byte counts as messages word them,
// the least a PNG can take, and the room a folder's file system reports.
#include <gtest/gtest.h>

#include <sys/statfs.h>

#include "formats/images/png_encoder.h"
#include "win32/files/free_space.h"
#include "writers/byte_size_text.h"
#include "writers/output_size.h"

namespace glyph {
namespace {

TEST(ByteSizeText, BinaryUnitsThreeDigitsNeverRoundedUp) {
  constexpr uint64_t KiB = 1024, MiB = KiB * 1024, GiB = MiB * 1024, TiB = GiB * 1024;
  const std::pair<uint64_t, const char*> cases[] = {
      {0, "0 bytes"},
      {1, "1 byte"},
      {1023, "1023 bytes"},
      {KiB, "1 KiB"},
      {KiB + KiB / 2, "1.5 KiB"},
      {2 * KiB - 1, "1.99 KiB"},  // cut, not rounded to 2
      {256 * MiB, "256 MiB"},
      {GiB * 29 / 10 + MiB, "2.9 GiB"},
      {5000 * (256 * MiB + 8 * MiB), "1.25 TiB"},  // 5,000 icon files of an 8192 x 8192 picture
      {1023 * GiB + 1023 * MiB, "1023 GiB"},
      {TiB, "1 TiB"},
      {UINT64_MAX, "15.9 EiB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(ByteSizeText(bytes), text) << bytes;
}

RgbaPixels Uniform(uint32_t width, uint32_t height) {
  RgbaPixels picture;
  picture.width = width;
  picture.height = height;
  picture.rgba.assign(size_t{width} * height * 4, 0xFF);
  return picture;
}

// The bound is sound when even the picture that compresses best (one colour, in its smallest
// form and as RGBA) is no smaller.
TEST(LeastPngBytes, NoEncodedPictureIsSmaller) {
  for (const auto& [width, height] : {std::pair{1u, 1u}, {4096u, 3u}, {3u, 4096u}, {2048u, 2048u}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const RgbaPixels picture = Uniform(width, height);
    const auto smallest = encodePng(picture, PngForm::Smallest);
    const auto rgba = encodePng(picture, PngForm::Rgba);
    ASSERT_TRUE(smallest && rgba);
    EXPECT_GE(smallest->size(), LeastPngBytes(width, height));
    EXPECT_GE(rgba->size(), LeastPngBytes(width, height, 32));
    EXPECT_GT(LeastPngBytes(width, height, 32), LeastPngBytes(width, height) / 2);
  }
  // Large pictures count for something even at deflate's best ratio.
  EXPECT_GT(LeastPngBytes(16384, 16384, 32), 1000000u);
}

TEST(FreeBytesIn, KnownOnlyForFileSystemsThatStoreEveryByte) {
  EXPECT_FALSE(FreeBytesIn("/no/such/folder"));
  EXPECT_FALSE(FreeBytesIn("/proc")) << "a file system of no blocks has no room to tell";
  struct statfs shm {};
  if (statfs("/dev/shm", &shm) == 0 && shm.f_type == 0x01021994) {
    EXPECT_TRUE(FreeBytesIn("/dev/shm")) << "tmpfs";
  }
}

}  // namespace
}  // namespace glyph
