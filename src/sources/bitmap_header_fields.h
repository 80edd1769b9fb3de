#pragma once
// The fields an ImageItem takes from a bitmap's info header, read by the header's own
// layout: the 12-byte OS/2 core header holds 16-bit width, height, planes and bit count,
// every later header 32-bit signed width and height, a negative height meaning rows stored
// top-down. Used for bitmap resources and bitmap files alike.
#include <cstdint>
#include <optional>

#include "formats/bytes/byte_view.h"

namespace glyph {

struct BitmapHeaderFields {
  uint16_t width = 0;   // low 16 bits
  uint16_t height = 0;  // low 16 bits of the absolute value
  uint16_t planes = 0;
  uint16_t bitCount = 0;
  int32_t colorsUsed = 0;  // 0 where the header has no such field
};

// The fields from header, which starts with the header's size field. Nothing when the size
// is not one of a bitmap header, or when the bytes end before the fields read.
std::optional<BitmapHeaderFields> ReadBitmapHeaderFields(ByteView header);

}  // namespace glyph
