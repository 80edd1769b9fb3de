#pragma once
// Pictures for the document's tests: handles made directly in the image table, and small
// icon and bitmap files built in code.
#include <cstdint>
#include <string>
#include <vector>

#include "model/image_item.h"

namespace glyph::test {

// A 24-bit bitmap item of the given size whose pixels all have one colour.
ImageItem MakeBitmapItem(int32_t width, int32_t height, uint8_t shade = 0x40);
// A 24-bit icon item; with transparentPixel one mask bit is set.
ImageItem MakeIconItem(int32_t width, int32_t height, int32_t groupIndex = 0,
                       bool transparentPixel = false);
// A monochrome icon item (no colour bitmap), which cannot become a bitmap.
ImageItem MakeMonochromeIconItem(int32_t width, int32_t height, int32_t groupIndex = 0);

// A .bmp file: 24 bits, bottom-up, one colour.
std::vector<unsigned char> BmpFileBytes(int32_t width, int32_t height, uint8_t shade = 0x80);
// An .ico file of 24-bit images, one per size given, fully opaque.
std::vector<unsigned char> IcoFileBytes(const std::vector<int32_t>& sizes);

// The image count of an icon file's header, or -1 when the file is not an icon file.
int IconFileImageCount(const std::string& path);

}  // namespace glyph::test
