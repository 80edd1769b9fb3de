#pragma once
// The 1-bit mask of an icon image whose colour is 32-bit with alpha: readers that draw an
// icon through its mask rather than its alpha leave out the pixels whose alpha is 0 only when
// their mask bits are set.
#include <cstdint>

#include "formats/images/dib.h"

namespace glyph {

// A clear 1-bit mask of width x height, palette black and white.
Dib blankMask(uint32_t width, uint32_t height);

// Sets the mask bit of every pixel of 32-bit colour whose alpha is 0, in rows [firstRow,
// height) (clearing the rest of each such row); mask has colour's size.
void maskFromAlpha(const Dib& colour, Dib& mask, uint32_t firstRow = 0);

}  // namespace glyph
