/*
 * Fits an RGBA picture into a square and turns RGBA pixels into a 32-bit icon image with its mask.
 * The two functions share no state. squarePicture keeps RGBA order and top-down rows, and
 * iconImageOfRgba alone changes to the bitmap's byte order and row order.
 */
#include "formats/images/icon_set_picture.h"

#include <algorithm>
#include <cstring>

#include "formats/images/alpha_mask.h"
#include "formats/images/rgba_scale.h"

namespace glyph {

RgbaPixels squarePicture(const RgbaPixels& picture, uint32_t side) {
  RgbaPixels scaled = scaleToFit(picture, side);
  if (scaled.width == side && scaled.height == side) return scaled;
  RgbaPixels square;
  square.width = side;
  square.height = side;
  // The border must start as zeros, since only the scaled picture's rows are copied over it.
  square.rgba.assign(size_t{side} * side * 4, 0);
  // A picture kept larger than side on a side (never: scaleToFit fits the longer side) would
  // be cut; the copy is bounded either way.
  const uint32_t width = std::min(scaled.width, side);
  const uint32_t height = std::min(scaled.height, side);
  // An odd spare pixel falls to the right or bottom: 10 x 5 in a side of 16 gives left 3, top 5.
  const uint32_t left = (side - width) / 2;
  const uint32_t top = (side - height) / 2;
  for (uint32_t y = 0; y < height; ++y) {
    std::memcpy(square.row(top + y) + size_t{left} * 4, scaled.row(y), size_t{width} * 4);
  }
  return square;
}

IconImage iconImageOfRgba(const RgbaPixels& picture) {
  Dib colour;
  colour.width = static_cast<int32_t>(picture.width);
  colour.height = static_cast<int32_t>(picture.height);
  colour.bitCount = 32;
  colour.hasAlpha = true;
  colour.bits.resize(size_t{colour.stride()} * picture.height);
  for (uint32_t y = 0; y < picture.height; ++y) {
    const uint8_t* in = picture.row(y);
    uint8_t* out = colour.bits.data() + (picture.height - 1 - y) * size_t{colour.stride()};  // bottom-up
    for (uint32_t x = 0; x < picture.width; ++x, in += 4, out += 4) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      out[3] = in[3];
    }
  }
  Dib mask = blankMask(picture.width, picture.height);
  // The mask is derived from the finished colour rows, so this must come after the loop and before
  // colour is moved away.
  maskFromAlpha(colour, mask);
  IconImage icon;
  icon.color = std::move(colour);
  icon.mask = std::move(mask);
  return icon;
}

}  // namespace glyph
