/*
 * Builds pictures in memory, registers them as handles and wraps the handles in items for tests.
 * The steps stack up: SolidDib sizes and fills the bits, SolidColourDib writes pixels over such a
 * fill, and the Make functions hand the result to CreateBitmapHandle or CreateIconHandle.
 * DestroyIcons and ReleaseAll end the chain by releasing the handles and emptying the lists.
 */
#include "support/item_builders.h"

#include <gtest/gtest.h>

#include "win32/images/image_handles.h"

namespace glyph::test {

Dib SolidDib(int32_t width, int32_t height, uint16_t bitCount, uint8_t fill) {
  Dib dib;
  dib.width = width;
  dib.height = height;
  dib.bitCount = bitCount;
  if (bitCount == 1) dib.palette = {RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0}};
  // stride() takes no arguments, so width and bitCount must be set first. At 24 bits, 3 pixels
  // take 9 bytes padded to 12, so 2 rows give 24 bytes.
  dib.bits.assign(static_cast<size_t>(dib.stride()) * static_cast<size_t>(height), fill);
  return dib;
}

Dib SolidColourDib(int32_t width, int32_t height, uint32_t rgb) {
  Dib dib = SolidDib(width, height, 24, 0);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = dib.bits.data() + static_cast<size_t>(y) * dib.stride();
    for (int32_t x = 0; x < width; ++x) {
      // Pixels are stored blue, green, red: 0x112233 becomes the bytes 33 22 11.
      row[x * 3 + 0] = static_cast<uint8_t>(rgb);
      row[x * 3 + 1] = static_cast<uint8_t>(rgb >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(rgb >> 16);
    }
  }
  return dib;
}

HBITMAP MakeBitmap(int width, int height, uint32_t rgb) {
  return CreateBitmapHandle(SolidColourDib(width, height, rgb));
}

HICON MakeIcon(int width, int height, uint32_t rgb) {
  IconImage icon;
  icon.color = SolidColourDib(width, height, rgb);
  icon.mask = SolidDib(width, height, 1, 0);
  return CreateIconHandle(std::move(icon));
}

ImageItem IconItemOf(HICON icon, uint16_t bitCount, uint16_t width, uint16_t height) {
  ImageItem item;
  item.handle = icon;
  item.kind = ImageKind::Icon;
  item.bitCount = bitCount;
  item.planes = 1;
  item.width = width;
  item.height = height;
  return item;
}

ImageItem BitmapItemOf(HBITMAP bitmap, uint16_t bitCount) {
  ImageItem item;
  item.handle = bitmap;
  item.kind = ImageKind::Bitmap;
  item.bitCount = bitCount;
  item.planes = 1;
  item.groupIndex = -1;
  return item;
}

ImageItem MakeBitmapItem(int32_t width, int32_t height, uint8_t shade) {
  ImageItem item = BitmapItemOf(CreateBitmapHandle(SolidDib(width, height, 24, shade)), 24);
  // BitmapItemOf sets no size and puts the group at -1, so both are filled in here.
  item.width = static_cast<uint16_t>(width);
  item.height = static_cast<uint16_t>(height);
  item.groupIndex = 0;
  item.SetSourcePath("/made/in/memory.bmp");
  return item;
}

ImageItem MakeIconItem(int32_t width, int32_t height, int32_t groupIndex, bool transparentPixel) {
  IconImage icon;
  icon.color = SolidDib(width, height, 24, 0x33);
  icon.mask = SolidDib(width, height, 1, 0);
  // One-bit pixels run from the high bit down, so 0x80 marks the leftmost pixel of the first
  // stored row.
  if (transparentPixel) icon.mask.bits[0] = 0x80;
  ImageItem item = IconItemOf(CreateIconHandle(std::move(icon)), 24, static_cast<uint16_t>(width),
                              static_cast<uint16_t>(height));
  item.groupIndex = groupIndex;
  item.SetSourcePath("/made/in/memory.ico");
  return item;
}

ImageItem MakeMonochromeIconItem(int32_t width, int32_t height, int32_t groupIndex) {
  IconImage icon;
  // Without a colour bitmap the mask holds the AND rows and the XOR rows, hence twice the height:
  // a 32x32 icon has a 32x64 mask, while the item still states 32x32.
  icon.mask = SolidDib(width, height * 2, 1, 0);
  // Some transparent AND bits, so that the conversion warns first.
  icon.mask.bits.back() = 0xFF;
  ImageItem item = IconItemOf(CreateIconHandle(std::move(icon)), 1, static_cast<uint16_t>(width),
                              static_cast<uint16_t>(height));
  item.groupIndex = groupIndex;
  return item;
}

void DestroyIcons(ImageItemList& icons) {
  // EXPECT_TRUE does not stop at a failure, so the remaining icons are still released.
  for (const ImageItem& item : icons) EXPECT_TRUE(DestroyIcon(item.handle));
  icons.Clear();
}

int ReleaseAll(ImageItemList& icons, ImageItemList& bitmaps) {
  int failures = 0;
  for (const ImageItem& item : icons) {
    // A zero handle is skipped and does not count as a failure.
    if (item.handle != 0 && !DestroyIcon(item.handle)) ++failures;
  }
  for (const ImageItem& item : bitmaps) {
    if (item.handle != 0 && !DeleteObject(item.handle)) ++failures;
  }
  icons.Clear();
  bitmaps.Clear();
  return failures;
}

}  // namespace glyph::test
