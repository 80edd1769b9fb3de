/*
 * Makes 1-bit masks for 32-bit images: one function builds an all-zero mask, the other fills rows
 * of an existing mask from the alpha bytes, walking each image by its own stride.
 */
#include "formats/images/alpha_mask.h"

#include <cstring>

namespace glyph {

Dib blankMask(uint32_t width, uint32_t height) {
  Dib mask;
  mask.width = static_cast<int32_t>(width);
  mask.height = static_cast<int32_t>(height);
  mask.bitCount = 1;
  mask.palette = {RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0}};
  mask.bits.assign(static_cast<size_t>(mask.stride()) * height, 0);
  return mask;
}

void maskFromAlpha(const Dib& colour, Dib& mask, uint32_t firstRow) {
  const uint32_t colourStride = colour.stride();
  const uint32_t maskStride = mask.stride();
  for (uint32_t y = firstRow; y < static_cast<uint32_t>(colour.height); ++y) {
    const uint8_t* pixel = colour.bits.data() + static_cast<size_t>(y) * colourStride;
    uint8_t* row = mask.bits.data() + static_cast<size_t>(y) * maskStride;
    // Clears the padding too, so the loop below only has to set bits.
    std::memset(row, 0, maskStride);
    for (uint32_t x = 0; x < static_cast<uint32_t>(colour.width); ++x, pixel += 4) {
      // The leftmost pixel is the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in row[1].
      if (pixel[3] == 0) row[x >> 3] = static_cast<uint8_t>(row[x >> 3] | (0x80u >> (x & 7)));
    }
  }
}

}  // namespace glyph
