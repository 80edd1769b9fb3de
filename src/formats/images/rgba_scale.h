#pragma once
// Bringing a picture to a thumbnail's size on its longer side.
//  - Down: every output pixel is the area average of the source pixels it covers (partly
//    covered pixels by their share), taken on premultiplied alpha, so that the colour of
//    transparent pixels never bleeds into an edge as a dark fringe.
//  - Up: only by the largest whole factor that stays within size, nearest neighbour, so
//    that small pixel art stays crisp. A picture that no whole factor of 2 or more fits is
//    kept at its own size.
// The shorter side keeps the proportion, rounded, and at least 1 pixel.
#include <cstdint>

#include "formats/images/rgba_pixels.h"

namespace glyph {

// The size scaleToFit gives a width x height picture for size (size >= 1).
struct ScaledSize {
  uint32_t width = 0;
  uint32_t height = 0;
};
ScaledSize fittedSize(uint32_t width, uint32_t height, uint32_t size);

RgbaPixels scaleToFit(const RgbaPixels& picture, uint32_t size);

}  // namespace glyph
