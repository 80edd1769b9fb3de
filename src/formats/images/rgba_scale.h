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
#include <functional>

#include "formats/images/rgba_pixels.h"

namespace glyph {

// The size scaleToFit gives a width x height picture for size (size >= 1).
struct ScaledSize {
  uint32_t width = 0;
  uint32_t height = 0;
};
ScaledSize fittedSize(uint32_t width, uint32_t height, uint32_t size);

RgbaPixels scaleToFit(const RgbaPixels& picture, uint32_t size);

// The same for a width x height picture read a row at a time: row(y, out) writes row y (0 =
// top) as width * 4 bytes of RGBA. A picture that is scaled down is read in order, each row
// about once, and never held whole, so a large bitmap costs a few rows of memory beside the
// result; one that is not scaled down is read whole first (it is no larger than size).
using RgbaRowReader = std::function<void(uint32_t y, uint8_t* out)>;
RgbaPixels scaleRowsToFit(uint32_t width, uint32_t height, const RgbaRowReader& row, uint32_t size);

}  // namespace glyph
