#pragma once
// The one set of builders for pictures and items made directly in the image table, and for
// releasing what item lists own. Every test folder takes them from here.
#include <cstdint>

#include "formats/images/dib.h"
#include "model/image_item_list.h"

namespace glyph::test {

// A bitmap of the given depth whose every byte (padding too) is fill; 1-bit ones have the
// palette black, white.
Dib SolidDib(int32_t width, int32_t height, uint16_t bitCount, uint8_t fill);
// A 24-bit bitmap of one colour (0xRRGGBB); row padding 0.
Dib SolidColourDib(int32_t width, int32_t height, uint32_t rgb);

// A 24-bit bitmap of one colour.
HBITMAP MakeBitmap(int width, int height, uint32_t rgb);
// A 24-bit icon of one colour; every pixel opaque (mask 0).
HICON MakeIcon(int width, int height, uint32_t rgb);

// Items naming a handle: planes 1, the given depth and size; a bitmap's group is -1.
ImageItem IconItemOf(HICON icon, uint16_t bitCount, uint16_t width = 0, uint16_t height = 0);
ImageItem BitmapItemOf(HBITMAP bitmap, uint16_t bitCount);

// A 24-bit bitmap item of the given size whose pixel bytes all hold shade, from
// "/made/in/memory.bmp", group 0.
ImageItem MakeBitmapItem(int32_t width, int32_t height, uint8_t shade = 0x40);
// A 24-bit icon item from "/made/in/memory.ico"; with transparentPixel one mask bit is set.
ImageItem MakeIconItem(int32_t width, int32_t height, int32_t groupIndex = 0, bool transparentPixel = false);
// A monochrome icon item (no colour bitmap), which cannot become a bitmap.
ImageItem MakeMonochromeIconItem(int32_t width, int32_t height, int32_t groupIndex = 0);

// Releases the icon handles of a list that owns them, each expected live, and empties it.
void DestroyIcons(ImageItemList& icons);
// Releases what the lists own: every icon handle of icons, every bitmap handle of bitmaps.
// Returns how many releases failed (0 when each handle was live exactly once).
int ReleaseAll(ImageItemList& icons, ImageItemList& bitmaps);

}  // namespace glyph::test
