#pragma once
// How icon files are written. By default every image is stored as header, palette, colour
// rows and mask rows. With pngLargeImages, images of 256 pixels or more on either side are
// stored as PNG, as icon files have done since Windows Vista; smaller ones stay as they are.
#include <cstdint>

namespace glyph {

struct IconFileOptions {
  bool pngLargeImages = false;
};

inline constexpr uint32_t kPngIconMinSide = 256;

}  // namespace glyph
