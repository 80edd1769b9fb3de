#pragma once
// Pictures built in code for the module extraction tests: icon images (header and pixels,
// or PNG), .ico files of them, and bitmaps with any of the header layouts.
#include <cstdint>
#include <vector>

#include "model/image_item_list.h"
#include "support/item_builders.h"  // ReleaseAll

namespace glyph::test {

using Bytes = std::vector<uint8_t>;

// An icon image as RT_ICON resources store it: a 40-byte header with twice the height,
// 2^bitCount palette entries for depths up to 8, colour rows and an all-opaque AND mask.
Bytes dibIconImage(int side, uint16_t bitCount);
// A side x side RGBA PNG image.
Bytes pngImage(int side);

struct IcoImage {
  int side = 0;           // 256 is written as 0
  uint16_t bitCount = 0;  // what the directory entry states
  uint8_t colorCount = 0;
  Bytes bytes;
};
IcoImage dibIcon(int side, uint16_t bitCount);
IcoImage pngIcon(int side);
// An icon file: 6-byte directory, 16-byte entries, then the images.
Bytes icoFile(const std::vector<IcoImage>& images);

struct BitmapSpec {
  uint32_t headerSize = 40;  // 12 (16-bit fields) or 40
  int32_t width = 1;
  int32_t height = 1;  // negative: top-down rows
  uint16_t bitCount = 8;
  uint32_t colorsUsed = 0;  // 0: the full palette of the depth
};
// Header, palette and pixels, as RT_BITMAP resources store them.
Bytes packedBitmap(const BitmapSpec& form);
// The same behind a 14-byte file header.
Bytes bitmapFile(const BitmapSpec& form);


}  // namespace glyph::test
