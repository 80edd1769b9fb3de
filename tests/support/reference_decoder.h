#pragma once
// Pictures decoded by an independent program, to compare our own reading and writing with:
// ImageMagick (/usr/bin/convert) or Pillow (run with /usr/bin/python3).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glyph::test {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows top-down, 4 bytes per pixel: red, green, blue, alpha

  const uint8_t* pixel(int x, int y) const {
    return rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  }
};

enum class ReferenceTool {
  ImageMagick,  // reads every form of bitmap we read, and every image of an icon file
  Pillow,       // its RLE4 reading is faulty in the Debian 12 version; fine for the rest
};

// The picture at path as the tool sees it, or nullopt when the tool refuses the file (or
// is missing). frame picks an image of a multi-image file (ImageMagick; Pillow takes its
// default image, the largest of an icon file). Pictures without alpha come back opaque.
std::optional<RgbaImage> referenceDecode(const std::string& path,
                                         ReferenceTool tool = ReferenceTool::ImageMagick, int frame = 0);

bool referenceToolAvailable(ReferenceTool tool);

}  // namespace glyph::test
