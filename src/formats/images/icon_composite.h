#pragma once
// Icons and bitmaps as straight RGBA at their own size, for PNG files and thumbnails.
//
// Icons:
//  - a 32-bit colour image with alpha keeps its alpha; its mask plays no part, as in drawing;
//  - any other colour image takes its alpha from the mask: mask 0 is the colour, opaque;
//    mask 1 is transparent (0, 0, 0, 0), whatever colour lies under it, as other readers
//    and the shell's image lists show it (icons often keep leftover colour there);
//  - only in a 1-bit image, where a white pixel under the mask is the inverting stroke of
//    monochrome art (a text cursor's I-beam), that pixel is opaque black, so that the art
//    stays visible as on a white page. A 1-bit image is a monochrome icon (no colour image)
//    or a 1-bit colour image whose palette gives that pixel pure white; a monochrome icon
//    thus becomes black, white and transparent.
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
