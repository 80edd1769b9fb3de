#include "writers/icon_set.h"

#include <gtest/gtest.h>

#include "formats/images/icon_composite.h"
#include "formats/images/icon_set_picture.h"
#include "win32/images/image_handles.h"

namespace glyph {
namespace {

// A width x height 32-bit bitmap with alpha, every pixel (r, g, b, a).
HBITMAP flatBitmap(int32_t width, int32_t height, uint8_t alpha) {
  Dib dib;
  dib.width = width;
  dib.height = height;
  dib.bitCount = 32;
  dib.hasAlpha = true;
  dib.bits.assign(size_t{dib.stride()} * static_cast<size_t>(height), 0);
  for (size_t i = 0; i < dib.bits.size(); i += 4) {
    dib.bits[i] = 10;
    dib.bits[i + 1] = 20;
    dib.bits[i + 2] = 30;
    dib.bits[i + 3] = alpha;
  }
  return CreateBitmapHandle(std::move(dib));
}

ImageItem bitmapItem(HBITMAP bitmap) {
  ImageItem item;
  item.handle = bitmap;
  item.kind = ImageKind::Bitmap;
  item.bitCount = 32;
  item.SetSourcePath("/art/app.png");
  return item;
}

RgbaPixels pictureOf(HICON icon) {
  const IconImage* image = FindIcon(icon);
  EXPECT_NE(image, nullptr);
  return image != nullptr ? compositeIcon(*image).value() : RgbaPixels{};
}

// Each side gives one 32-bit icon of that side; a picture that does not fill it (not square,
// or too small for a whole factor) sits centred on a clear ground, and up-scaling goes by
// whole factors only.
TEST(IconSet, EachSideGivesOneSquareIconCentredWhereThePictureIsSmaller) {
  const size_t live = LiveObjectCount();
  const HBITMAP wide = flatBitmap(20, 10, 255);
  const uint32_t sides[] = {16, 40, 10};
  const std::vector<ImageItem> set = MakeIconSet(bitmapItem(wide), sides, 7);
  ASSERT_EQ(set.size(), 3u);
  for (size_t i = 0; i < set.size(); ++i) {
    EXPECT_EQ(set[i].kind, ImageKind::Icon);
    EXPECT_EQ(set[i].width, sides[i]);
    EXPECT_EQ(set[i].height, sides[i]);
    EXPECT_EQ(set[i].bitCount, 32);
    EXPECT_EQ(set[i].groupIndex, 7);
    EXPECT_EQ(set[i].origin.indexInGroup, static_cast<int32_t>(i));
    EXPECT_EQ(set[i].SourcePath(), "/art/app.png");
  }
  // 16: the 20 x 10 picture down to 16 x 8, rows 4 to 11 opaque.
  const RgbaPixels at16 = pictureOf(set[0].handle);
  ASSERT_EQ(at16.width, 16u);
  EXPECT_EQ(at16.row(3)[3], 0);
  EXPECT_EQ(at16.row(4)[3], 255);
  EXPECT_EQ(at16.row(11)[3], 255);
  EXPECT_EQ(at16.row(12)[3], 0);
  EXPECT_EQ(at16.row(4)[0], 30);  // red, from the bitmap's third byte
  // 40: twice the size (40 x 20), never stretched to fill; rows 10 to 29.
  const RgbaPixels at40 = pictureOf(set[1].handle);
  EXPECT_EQ(at40.row(9)[3], 0);
  EXPECT_EQ(at40.row(10)[3], 255);
  EXPECT_EQ(at40.row(29)[3], 255);
  EXPECT_EQ(at40.row(30)[3], 0);
  // The mask is set exactly where alpha is 0, for readers that draw through it.
  const IconImage* image = FindIcon(set[1].handle);
  ASSERT_NE(image, nullptr);
  const uint8_t* maskTop = image->mask.bits.data() + size_t{39} * image->mask.stride();  // bottom-up
  EXPECT_EQ(maskTop[0], 0xFF);
  const uint8_t* maskMiddle = image->mask.bits.data() + size_t{20} * image->mask.stride();
  EXPECT_EQ(maskMiddle[0], 0x00);
  for (const ImageItem& item : set) EXPECT_TRUE(DestroyIcon(item.handle));
  EXPECT_TRUE(DeleteObject(wide));
  EXPECT_EQ(LiveObjectCount(), live);
}

TEST(IconSet, AnUnsoundSideOrADeadPictureGivesNothingAndLeaksNothing) {
  const size_t live = LiveObjectCount();
  const HBITMAP bitmap = flatBitmap(8, 8, 200);
  for (const std::vector<uint32_t>& sides : {std::vector<uint32_t>{16, 0}, {32, kMaxIconSetSide + 1}}) {
    EXPECT_TRUE(MakeIconSet(bitmapItem(bitmap), sides, 0).empty());
  }
  EXPECT_TRUE(DeleteObject(bitmap));
  const uint32_t sides[] = {16};
  EXPECT_TRUE(MakeIconSet(bitmapItem(bitmap), sides, 0).empty()) << "a released handle";
  ImageItem cursor = bitmapItem(0);
  cursor.kind = ImageKind::Cursor;
  EXPECT_TRUE(MakeIconSet(cursor, sides, 0).empty());
  EXPECT_EQ(LiveObjectCount(), live);
}

}  // namespace
}  // namespace glyph
