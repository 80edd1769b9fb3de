/*
 * Checks the conversions that turn an ImageItem's bitmap into an icon and back, and the question
 * whether an icon has transparent pixels that a bitmap would lose. A test builds a picture, puts
 * its handle in an item and converts that item in place; several then write the icon to a file and
 * compare its raw block of header, palette, colour rows and mask. Some also read LiveObjectCount
 * before converting, so an object leaked or released too early shows as a changed count. A
 * successful conversion replaces item.handle, so a test that needs the old handle keeps its own
 * copy.
 */
#include "writers/conversions.h"

#include <gtest/gtest.h>

#include "writers/image_file_writer.h"
#include "writers/writer_fixtures.h"

namespace glyph {
namespace {

using wtest::Bytes;
using wtest::get32;
using wtest::IconPicture;
using wtest::OwnedIcon;
using wtest::readFile;

class ConversionsTest : public wtest::WriterTest {
 protected:
  // The icon's one image as the icon writer lays it out at bitCount.
  Bytes writtenImage(HICON icon, uint16_t bitCount) {
    // Each call overwrites the same file, so the block is read into memory before returning. The
    // write is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    const std::string path = dir.file("check.ico");
    EXPECT_TRUE(WriteIconFile(icon, bitCount, path));
    return wtest::imageOfEntry(readFile(path), 0);
  }
};

// The group index and source path have no part in the pixels; they are set to recognisable values
// so that a test can see whether a conversion carries them over.
ImageItem recordedBitmap(HBITMAP bitmap, uint16_t bitCount, uint16_t width, uint16_t height) {
  ImageItem item = wtest::BitmapItemOf(bitmap, bitCount);
  item.width = width;
  item.height = height;
  item.groupIndex = 5;
  item.SetSourcePath("/some/file.bmp");
  return item;
}

// A 32 x 32 bitmap at 8 bits becomes an icon from a 2216-byte image: header, 256 colours,
// its pixels, an all-opaque mask. Written back it gives exactly that block.
TEST_F(ConversionsTest, EightBitBitmapBecomesAnOpaqueIconOf2216Bytes) {
  // The picture and the bitmap share size, depth and seed 21, which is what lets source.colour
  // stand for the bitmap's pixels further down.
  const IconPicture source = wtest::patternIcon(32, 32, 8, 21, true);
  const HBITMAP bitmap = wtest::makeBitmap(32, 32, 8, 21);
  ImageItem item = recordedBitmap(bitmap, 8, 32, 32);
  // Counted after the bitmap exists, so replacing it by one icon must leave the number unchanged.
  const size_t live = LiveObjectCount();

  ASSERT_TRUE(BitmapToIcon(item));
  EXPECT_EQ(item.kind, ImageKind::Icon);
  EXPECT_EQ(FindBitmap(bitmap), nullptr) << "the replaced bitmap is released";
  EXPECT_EQ(LiveObjectCount(), live) << "one bitmap out, one icon in";
  EXPECT_EQ(item.width, 32);
  EXPECT_EQ(item.height, 32);
  EXPECT_EQ(item.bitCount, 8);
  EXPECT_EQ(item.planes, 1);
  EXPECT_EQ(item.groupIndex, 5);
  EXPECT_EQ(item.SourcePath(), "/some/file.bmp");

  const Bytes image = writtenImage(item.handle, 8);
  // 40 header bytes + 256 * 4 palette bytes + 32 * 32 pixels + 32 mask rows of 4 bytes = 2216. The
  // pixels therefore start at 1064 and the mask at 2088.
  ASSERT_EQ(image.size(), 2216u);
  // The height field of an icon's image covers the colour rows and the mask rows together: 2 * 32
  // = 64.
  EXPECT_EQ(get32(image, 8), 64u);
  EXPECT_EQ(Bytes(image.begin() + 1064, image.begin() + 2088), source.colour);
  EXPECT_EQ(Bytes(image.begin() + 2088, image.end()), Bytes(128, 0));
  EXPECT_TRUE(IsBitmapCompatible(item));
  DestroyIcon(item.handle);
}

// Ten pixels of 3 bytes are 30, padded to 32 a row, so the six colour rows take 192 bytes and end
// at 232. Ten mask bits are padded to 4 bytes a row, 24 in all. The field at offset 32 is the
// palette count, 0 here.
TEST_F(ConversionsTest, TwentyFourBitBitmapBecomesAnIconWithoutPalette) {
  const IconPicture source = wtest::patternIcon(10, 6, 24, 22, true);
  ImageItem item = recordedBitmap(wtest::makeBitmap(10, 6, 24, 22), 24, 10, 6);
  ASSERT_TRUE(BitmapToIcon(item));
  const Bytes image = writtenImage(item.handle, 24);
  ASSERT_EQ(image.size(), 40u + 32 * 6 + 4 * 6);
  EXPECT_EQ(get32(image, 32), 0u);
  EXPECT_EQ(Bytes(image.begin() + 40, image.begin() + 40 + 192), source.colour);
  EXPECT_EQ(Bytes(image.begin() + 232, image.end()), Bytes(24, 0));
  DestroyIcon(item.handle);
}

// The icon's colour bitmap becomes the item's; the icon stays alive for the lists that
// still share it, and the mask that GetIconInfo handed out is released.
TEST_F(ConversionsTest, IconToBitmapKeepsTheColourImageAndTheIcon) {
  const IconPicture picture = wtest::patternIcon(32, 32, 8, 23);
  OwnedIcon icon(picture);
  ImageItem item = wtest::IconItemOf(icon.get(), 8, 32, 32);
  item.groupIndex = 3;
  const size_t live = LiveObjectCount();

  ASSERT_TRUE(IconToBitmap(item));
  EXPECT_EQ(item.kind, ImageKind::Bitmap);
  EXPECT_EQ(LiveObjectCount(), live + 1) << "only the colour bitmap is new";
  EXPECT_NE(FindIcon(icon.get()), nullptr);
  EXPECT_EQ(item.width, 32);
  EXPECT_EQ(item.bitCount, 8);
  EXPECT_EQ(item.groupIndex, 3);

  // Back again: the pixels made the round trip, the transparency did not.
  ASSERT_TRUE(BitmapToIcon(item));
  // The second conversion releases the bitmap and creates an icon, so the count stays one above
  // the start: the original icon is still alive beside the new one.
  EXPECT_EQ(LiveObjectCount(), live + 1);
  const Bytes image = writtenImage(item.handle, 8);
  ASSERT_EQ(image.size(), 2216u);
  EXPECT_EQ(Bytes(image.begin() + 1064, image.begin() + 2088), picture.colour);
  DestroyIcon(item.handle);
}

// A monochrome icon has no colour bitmap of its own to hand over, so the conversion is refused.
// The unchanged count shows that a refusal leaves no bitmaps behind from looking into the icon.
TEST_F(ConversionsTest, MonochromeIconStaysAnIcon) {
  OwnedIcon icon(wtest::monochromeIcon(16, 16, 24));
  ImageItem item = wtest::IconItemOf(icon.get(), 1, 16, 16);
  const size_t live = LiveObjectCount();
  EXPECT_FALSE(IconToBitmap(item));
  EXPECT_EQ(item.kind, ImageKind::Icon);
  EXPECT_EQ(item.handle, icon.get());
  EXPECT_EQ(LiveObjectCount(), live);
}

TEST_F(ConversionsTest, WrongKindsAndDeadHandlesChangeNothing) {
  OwnedIcon icon(wtest::patternIcon(16, 16, 8, 1));
  wtest::OwnedBitmap bitmap(wtest::makeBitmap(4, 4, 8, 1));
  ImageItem asIcon = wtest::IconItemOf(icon.get(), 8, 16, 16);
  ImageItem asBitmap = wtest::BitmapItemOf(bitmap.get(), 8);
  EXPECT_FALSE(BitmapToIcon(asIcon));
  EXPECT_FALSE(IconToBitmap(asBitmap));
  // The cursor item shares the live icon handle, so its kind alone is the reason for the refusals.
  ImageItem cursor = asIcon;
  cursor.kind = ImageKind::Cursor;
  EXPECT_FALSE(BitmapToIcon(cursor));
  EXPECT_FALSE(IconToBitmap(cursor));
  EXPECT_FALSE(IsBitmapCompatible(cursor));

  // Handle 0 with the right kind gets past the kind check and must fail on the lookup, without the
  // item changing its kind.
  ImageItem dead = wtest::BitmapItemOf(0, 8);
  EXPECT_FALSE(BitmapToIcon(dead));
  EXPECT_EQ(dead.kind, ImageKind::Bitmap);
  ImageItem deadIcon = wtest::IconItemOf(0, 8, 16, 16);
  EXPECT_FALSE(IconToBitmap(deadIcon));
  EXPECT_EQ(asIcon.handle, icon.get());
  EXPECT_EQ(asBitmap.handle, bitmap.get());
}

// recordedHeight is the height stored in the item, which may differ from the picture's real
// height; the cases use this to show how far down the mask is searched.
struct CompatibleCase {
  const char* name;
  IconPicture picture;
  uint16_t recordedHeight;
  bool compatible;
};

IconPicture withMaskBit(IconPicture picture, uint32_t x, uint32_t y) {
  wtest::setMaskBit(picture, x, y);
  return picture;
}

// Rows padded to 4 bytes carry filler bits: they are no pixels and never count.
IconPicture withPaddingBitsSet(IconPicture picture) {
  // The last byte of a row is filler for the 20-pixel case: the stride is 4 bytes, bits 20 to 31
  // are padding, and 0x0F sets bits 28 to 31. A width that reaches those bits would turn real
  // pixels transparent instead.
  const uint32_t stride = wtest::strideOf(1, static_cast<uint32_t>(picture.width));
  for (size_t row = 0; row < picture.mask.size(); row += stride) picture.mask[row + stride - 1] = 0x0F;
  return picture;
}

// The recorded height limits the rows looked at, but the mask's own size does too. With height 0
// no row is examined, so even a transparent origin counts as compatible; with height 200 on a
// 16-row mask the search still finds the pixel in row 15.
TEST_F(ConversionsTest, BitmapCompatibleExactlyWhenNoPixelIsTransparent) {
  const std::vector<CompatibleCase> cases = {
      {"opaque", wtest::patternIcon(32, 32, 8, 1, true), 32, true},
      {"one transparent pixel", withMaskBit(wtest::patternIcon(32, 32, 8, 1, true), 31, 31), 32, false},
      {"transparent pixel at the origin", withMaskBit(wtest::patternIcon(16, 16, 4, 1, true), 0, 0), 16,
       false},
      {"recorded height 0", withMaskBit(wtest::patternIcon(16, 16, 4, 1, true), 0, 0), 0, true},
      {"filler bits set", withPaddingBitsSet(wtest::patternIcon(20, 20, 24, 1, true)), 20, true},
      {"recorded taller than the mask", withMaskBit(wtest::patternIcon(16, 16, 8, 1, true), 3, 15), 200,
       false},
      {"opaque monochrome",
       [] {
         IconPicture p = wtest::monochromeIcon(16, 16, 2);
         p.mask.assign(p.mask.size(), 0);
         return p;
       }(),
       16, true},
      {"monochrome with a transparent pixel",
       [] {
         IconPicture p = wtest::monochromeIcon(16, 16, 2);
         p.mask.assign(p.mask.size(), 0);
         wtest::setMaskBit(p, 5, 0);
         return p;
       }(),
       16, false},
  };
  for (const CompatibleCase& c : cases) {
    OwnedIcon icon(c.picture);
    ASSERT_NE(icon.get(), 0u) << c.name;
    // The recorded width is 0 in each case, yet transparent pixels are still found, so the answer
    // must not depend on that field.
    const ImageItem item = wtest::IconItemOf(icon.get(), c.picture.bitCount, 0, c.recordedHeight);
    EXPECT_EQ(IsBitmapCompatible(item), c.compatible) << c.name;
  }
  wtest::OwnedBitmap bitmap(wtest::makeBitmap(4, 4, 8, 1));
  EXPECT_TRUE(IsBitmapCompatible(wtest::BitmapItemOf(bitmap.get(), 8)));
  EXPECT_TRUE(IsBitmapCompatible(wtest::BitmapItemOf(0, 8))) << "a bitmap needs no look";
}

}  // namespace
}  // namespace glyph

namespace glyph {
namespace {

// A width x height 32-bit bitmap, bottom-up, whose pixel (x, y) has alpha alphaAt(x, y).
template <class AlphaAt>
HBITMAP alphaBitmap(int32_t width, int32_t height, bool hasAlpha, AlphaAt alphaAt) {
  // hasAlpha is set apart from the fourth bytes, so a test can offer the same zero bytes as real
  // alpha or as meaningless filler. The colour formulas stay within a byte for the 11 x 5 pictures
  // used here: at most 10 * 20 = 200 and 4 * 30 = 120.
  Dib dib;
  dib.width = width;
  dib.height = height;
  dib.bitCount = 32;
  dib.hasAlpha = hasAlpha;
  dib.bits.assign(size_t{dib.stride()} * static_cast<size_t>(height), 0);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* p = dib.bits.data() + static_cast<size_t>(y) * dib.stride() + static_cast<size_t>(x) * 4;
      p[0] = static_cast<uint8_t>(x * 20);
      p[1] = static_cast<uint8_t>(y * 30);
      p[2] = 0x80;
      p[3] = alphaAt(x, y);
    }
  }
  return CreateBitmapHandle(std::move(dib));
}

// The leftmost pixel is the highest bit of its byte: x = 9 is read from byte 1 with 0x80 >> 1 =
// 0x40.
bool maskBit(const Bytes& mask, uint32_t stride, int32_t x, int32_t y) {
  return (mask[static_cast<size_t>(y) * stride + static_cast<size_t>(x) / 8] & (0x80 >> (x % 8))) != 0;
}

// A picture with alpha (a PNG's, say) becomes an icon whose mask is set exactly where alpha
// is 0, so readers that draw through the mask leave those pixels out as well; half-covered
// pixels stay in the mask. 11 pixels a row puts the mask bits across two bytes and padding.
TEST_F(ConversionsTest, BitmapWithAlphaGetsItsMaskFromAlphaZero) {
  // Alpha 1 in column 9 guards the boundary: at (9, 1) the sum 10 is no multiple of 3, so alpha is
  // 1 and the mask bit must stay clear, while (9, 0) has alpha 0 and must be masked.
  const auto alphaAt = [](int32_t x, int32_t y) -> uint8_t {
    if ((x + y) % 3 == 0) return 0;
    return x == 9 ? 1 : 255;
  };
  ImageItem item = recordedBitmap(alphaBitmap(11, 5, true, alphaAt), 32, 11, 5);
  ASSERT_TRUE(BitmapToIcon(item));
  EXPECT_FALSE(IsBitmapCompatible(item));
  const Bytes image = writtenImage(item.handle, 32);
  ASSERT_EQ(image.size(), 40u + 44 * 5 + 4 * 5);
  const Bytes mask(image.begin() + 40 + 44 * 5, image.end());
  for (int32_t y = 0; y < 5; ++y) {
    for (int32_t x = 0; x < 11; ++x) {
      EXPECT_EQ(maskBit(mask, 4, x, y), alphaAt(x, y) == 0) << x << "," << y;
      EXPECT_EQ(image[40 + static_cast<size_t>(y) * 44 + static_cast<size_t>(x) * 4 + 3], alphaAt(x, y));
    }
    // Eleven pixels end inside byte 1, so byte 2 of the 4-byte row holds padding alone.
    EXPECT_EQ(mask[static_cast<size_t>(y) * 4 + 2], 0) << "padding bits stay clear";
  }
  DestroyIcon(item.handle);
}

// A 32-bit bitmap whose fourth byte carries no alpha stays fully opaque, as before.
TEST_F(ConversionsTest, ThirtyTwoBitBitmapWithoutAlphaKeepsAClearMask) {
  // All fourth bytes are 0 here, so a conversion that went by the bytes rather than by hasAlpha
  // would mask out the whole picture.
  ImageItem item = recordedBitmap(alphaBitmap(11, 5, false, [](int32_t, int32_t) -> uint8_t { return 0; }),
                                  32, 11, 5);
  ASSERT_TRUE(BitmapToIcon(item));
  EXPECT_TRUE(IsBitmapCompatible(item));
  const Bytes image = writtenImage(item.handle, 32);
  ASSERT_EQ(image.size(), 40u + 44 * 5 + 4 * 5);
  EXPECT_EQ(Bytes(image.begin() + 40 + 44 * 5, image.end()), Bytes(20, 0));
  DestroyIcon(item.handle);
}

}  // namespace
}  // namespace glyph
