#pragma once
// One image of an icon set made from a picture: the picture brought to side x side by the
// thumbnails' scaling (area averaging on premultiplied alpha going down; going up only by
// whole factors), centred on a clear square when it does not fill it (a picture that is not
// square, or smaller than side and no whole factor fits), and stored as an icon image of 32
// bits with alpha whose mask is set where alpha is 0.
#include <cstdint>

#include "formats/images/dib.h"
#include "formats/images/rgba_pixels.h"

namespace glyph {

// picture at side x side (side >= 1, picture not empty).
RgbaPixels squarePicture(const RgbaPixels& picture, uint32_t side);

// The icon image of a straight RGBA picture: BGRA rows bottom-up, alpha kept, mask from alpha 0.
IconImage iconImageOfRgba(const RgbaPixels& picture);

}  // namespace glyph
