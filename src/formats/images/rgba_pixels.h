#pragma once
// A picture as straight (not premultiplied) RGBA: the form PNG files and thumbnails take.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace glyph {

struct RgbaPixels {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;  // rows top-down, 4 bytes a pixel: red, green, blue, alpha

  uint8_t* row(uint32_t y) { return rgba.data() + size_t{y} * width * 4; }
  const uint8_t* row(uint32_t y) const { return rgba.data() + size_t{y} * width * 4; }
};

}  // namespace glyph
