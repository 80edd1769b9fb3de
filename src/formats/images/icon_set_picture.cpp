#include "formats/images/icon_set_picture.h"

#include <algorithm>
#include <cstring>

#include "formats/images/rgba_scale.h"

namespace glyph {

RgbaPixels squarePicture(const RgbaPixels& picture, uint32_t side) {
  RgbaPixels scaled = scaleToFit(picture, side);
  if (scaled.width == side && scaled.height == side) return scaled;
  RgbaPixels square;
  square.width = side;
  square.height = side;
  square.rgba.assign(size_t{side} * side * 4, 0);
  // A picture kept larger than side on a side (never: scaleToFit fits the longer side) would
  // be cut; the copy is bounded either way.
  const uint32_t width = std::min(scaled.width, side);
  const uint32_t height = std::min(scaled.height, side);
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
  Dib mask;
  mask.width = colour.width;
  mask.height = colour.height;
  mask.bitCount = 1;
  mask.palette = {RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0}};
  mask.bits.assign(size_t{mask.stride()} * picture.height, 0);
  for (uint32_t y = 0; y < picture.height; ++y) {
    const uint8_t* in = picture.row(y);
    const size_t row = picture.height - 1 - y;  // bottom-up
    uint8_t* out = colour.bits.data() + row * colour.stride();
    uint8_t* bits = mask.bits.data() + row * mask.stride();
    for (uint32_t x = 0; x < picture.width; ++x, in += 4, out += 4) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      out[3] = in[3];
      if (in[3] == 0) bits[x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
    }
  }
  IconImage icon;
  icon.color = std::move(colour);
  icon.mask = std::move(mask);
  return icon;
}

}  // namespace glyph
