#pragma once
// Icons and bitmaps as straight RGBA at their own size, for PNG files and thumbnails.
//
// Icons:
//  - a 32-bit colour image with alpha keeps its alpha; its mask plays no part, as in drawing;
//  - any other colour image takes its alpha from the mask: mask 0 is the colour, opaque;
//    mask 1 with a black colour is transparent (0, 0, 0, 0);
//  - mask 1 with any other colour inverts the screen under the icon, which RGBA cannot say.
//    Such a pixel becomes what it shows on a white background: the inverse of its colour,
//    opaque. So a text cursor's inverting strokes stay visible, black as on a white page;
//  - a monochrome icon becomes black, white and transparent (its inverting pixels black).
// A mask that does not match the colour image leaves the picture opaque, as drawing does.
//
// Bitmaps: opaque, unless a 32-bit one has a non-zero fourth byte somewhere or the alpha mask
// of a bit-field layout is non-zero somewhere; then the alpha is kept. An alpha channel that
// is zero everywhere means no alpha: the picture would otherwise be invisible.
#include "formats/bytes/result.h"
#include "formats/images/dib.h"
#include "formats/images/rgba_pixels.h"

namespace glyph {

Result<RgbaPixels> compositeIcon(const IconImage& icon);
Result<RgbaPixels> bitmapPixels(const Dib& bitmap);

// The width and height an icon has by itself (a monochrome icon: half its mask's height).
struct PictureSize {
  uint32_t width = 0;
  uint32_t height = 0;
};
PictureSize iconSize(const IconImage& icon);

}  // namespace glyph
