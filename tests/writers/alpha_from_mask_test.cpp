// 32-bit icon images whose alpha is 0 everywhere: the platform draws them through their mask,
// readers that go by alpha draw nothing. Written out, they carry the alpha of their mask
// (255 where clear, 0 where set); the picture in memory keeps its bytes, and an image with
// any alpha at all is written as it stands.
#include <gtest/gtest.h>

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
using wtest::IconPicture;
using wtest::OwnedIcon;
using wtest::readFile;

constexpr size_t kHeader = 40;  // a 32-bit image block has no palette

void clearAlpha(Bytes& rows) {
  for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 0;
}

// A 32-bit picture with a patterned mask and 0 in every fourth byte.
IconPicture alphaless(int32_t width, int32_t height, uint32_t seed) {
  IconPicture picture = wtest::patternIcon(width, height, 32, seed);
  clearAlpha(picture.colour);
  return picture;
}

bool maskSet(const IconPicture& picture, uint32_t x, uint32_t storedRow) {
  const uint32_t stride = wtest::strideOf(1, static_cast<uint32_t>(picture.width));
  return (picture.mask[size_t{storedRow} * stride + x / 8] >> (7 - x % 8)) & 1;
}

// picture's colour rows with the alpha its mask stands for.
Bytes withMaskAlpha(const IconPicture& picture) {
  Bytes rows = picture.colour;
  const auto width = static_cast<uint32_t>(picture.width);
  for (uint32_t y = 0; y < static_cast<uint32_t>(picture.height); ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      rows[(size_t{y} * width + x) * 4 + 3] = maskSet(picture, x, y) ? 0 : 255;
    }
  }
  return rows;
}

Bytes part(const Bytes& bytes, size_t offset, size_t size) {
  if (offset > bytes.size() || size > bytes.size() - offset) return {};
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
               bytes.begin() + static_cast<std::ptrdiff_t>(offset + size));
}

class AlphaFromMaskTest : public wtest::WriterTest {
 protected:
  // Pillow's picture of path: transparent where picture's mask is set, elsewhere opaque in
  // the picture's colour.
  void ExpectPillowDrawsTheMask(const std::string& path, const IconPicture& picture) {
    if (!test::referenceToolAvailable(ReferenceTool::Pillow)) GTEST_SKIP() << "Pillow is missing";
    const auto seen = referenceDecode(path, ReferenceTool::Pillow);
    ASSERT_TRUE(seen) << "Pillow refused " << path;
    ASSERT_EQ(seen->width, picture.width);
    ASSERT_EQ(seen->height, picture.height);
    const auto width = static_cast<uint32_t>(picture.width);
    for (uint32_t y = 0; y < static_cast<uint32_t>(picture.height); ++y) {
      const uint32_t stored = static_cast<uint32_t>(picture.height) - 1 - y;
      for (uint32_t x = 0; x < width; ++x) {
        const uint8_t* got = seen->pixel(static_cast<int>(x), static_cast<int>(y));
        if (maskSet(picture, x, stored)) {
          ASSERT_EQ(got[3], 0) << "masked pixel " << x << "," << y;
          continue;
        }
        const uint8_t* bgra = picture.colour.data() + (size_t{stored} * width + x) * 4;
        ASSERT_EQ(Bytes(got, got + 4), (Bytes{bgra[2], bgra[1], bgra[0], 255})) << "pixel " << x << "," << y;
      }
    }
  }
};

// Saved alone and in a file of several icons, the image block holds the mask's alpha and is
// otherwise the picture's; the handle's pixels stay 0 in their fourth byte.
TEST_F(AlphaFromMaskTest, AlphalessIconIsWrittenWithItsMasksAlpha) {
  const IconPicture picture = alphaless(21, 13, 6);
  OwnedIcon icon(picture);
  OwnedIcon other(wtest::patternIcon(16, 16, 8, 7));
  ASSERT_NE(icon.get(), 0u);

  const std::string single = dir.file("single.ico");
  ASSERT_TRUE(WriteIconFile(icon.get(), 32, single));
  ImageItemList list;
  list.Append(wtest::IconItemOf(other.get(), 8));
  list.Append(wtest::IconItemOf(icon.get(), 32));
  const std::string multi = dir.file("multi.ico");
  ASSERT_TRUE(WriteMultiIconFile(list, multi));

  const std::pair<std::string, int> written[] = {{single, 0}, {multi, 1}};
  for (const auto& [path, entry] : written) {
    SCOPED_TRACE(path);
    const Bytes image = wtest::imageOfEntry(readFile(path), entry);
    ASSERT_EQ(image.size(), kHeader + picture.colour.size() + picture.mask.size());
    EXPECT_EQ(part(image, kHeader, picture.colour.size()), withMaskAlpha(picture));
    EXPECT_EQ(part(image, kHeader + picture.colour.size(), picture.mask.size()), picture.mask);
    ExpectPillowDrawsTheMask(path, picture);
  }
  EXPECT_TRUE(FindIcon(icon.get())->color->bits == picture.colour) << "the picture in memory is untouched";
}

// One pixel of alpha is alpha: the image is written byte for byte as it stands.
TEST_F(AlphaFromMaskTest, AnyAlphaAtAllIsKept) {
  IconPicture picture = alphaless(9, 9, 8);
  picture.colour[4 * 40 + 3] = 1;
  OwnedIcon icon(picture);
  const std::string path = dir.file("kept.ico");
  ASSERT_TRUE(WriteIconFile(icon.get(), 32, path));
  EXPECT_EQ(part(wtest::imageOfEntry(readFile(path), 0), kHeader, picture.colour.size()), picture.colour);
}

// Pictures that become 32-bit images with no alpha on the way out: a 24-bit icon saved at
// 32 bits, and a 32-bit bitmap without alpha turned into an icon (its mask all clear). The
// files they give are drawn by their masks, as the platform draws them.
TEST_F(AlphaFromMaskTest, ImagesWithoutAlphaSavedAt32BitsTakeTheirMasks) {
  const IconPicture deep = wtest::patternIcon(15, 11, 24, 9);
  OwnedIcon fromDeep(deep);
  ASSERT_NE(fromDeep.get(), 0u);
  // The same picture at 32 bits: each pixel's blue, green, red and a fourth byte of 0.
  IconPicture expected;
  expected.width = deep.width;
  expected.height = deep.height;
  expected.bitCount = 32;
  expected.mask = deep.mask;
  for (uint32_t y = 0; y < 11; ++y) {
    const uint8_t* bgr = deep.colour.data() + size_t{y} * wtest::strideOf(24, 15);
    for (uint32_t x = 0; x < 15; ++x, bgr += 3) {
      expected.colour.insert(expected.colour.end(), {bgr[0], bgr[1], bgr[2], 0});
    }
  }
  const std::string deepPath = dir.file("deep.ico");
  ASSERT_TRUE(WriteIconFile(fromDeep.get(), 32, deepPath));
  EXPECT_EQ(part(wtest::imageOfEntry(readFile(deepPath), 0), kHeader, expected.colour.size()),
            withMaskAlpha(expected));
  ExpectPillowDrawsTheMask(deepPath, expected);

  IconPicture opaque = alphaless(12, 10, 10);
  opaque.mask.assign(opaque.mask.size(), 0);
  Dib dib;
  dib.width = opaque.width;
  dib.height = opaque.height;
  dib.bitCount = 32;
  dib.bits.assign(opaque.colour.begin(), opaque.colour.end());
  ImageItem item = wtest::BitmapItemOf(CreateBitmapHandle(std::move(dib)), 32);
  ASSERT_TRUE(BitmapToIcon(item));
  const OwnedIcon converted(item.handle);
  EXPECT_TRUE(FindIcon(converted.get())->color->bits == opaque.colour) << "the conversion keeps its pixels";
  const std::string convertedPath = dir.file("converted.ico");
  ASSERT_TRUE(WriteIconFile(converted.get(), 32, convertedPath));
  ExpectPillowDrawsTheMask(convertedPath, opaque);
}

}  // namespace
}  // namespace glyph
