#pragma once
// Expansion of RLE8 and RLE4 streams into uncompressed bottom-up rows.
#include <cstdint>
#include <span>

#include "formats/bytes/byte_view.h"

namespace glyph {

struct RleTarget {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t stride = 0;
  std::span<uint8_t> bits;  // height * stride bytes, zeroed by the caller
};

// Expands stream (RLE8 when bitsPerPixel is 8, RLE4 when it is 4) into target. Pixels that
// the stream never reaches stay index 0. The stream is decoded as far as it goes: one that
// ends without its end-of-bitmap escape, or inside a run, keeps every pixel decoded before
// that point. Runs and literals that pass the end of a row are cut at the row's end, and a
// delta that moves above the top row ends the picture; nothing is ever written outside
// target. Returns true when the stream ended with its end-of-bitmap escape or filled the
// last row, false when the data ran out first.
bool expandRle(ByteView stream, uint16_t bitsPerPixel, const RleTarget& target);

}  // namespace glyph
