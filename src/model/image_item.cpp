#include "model/image_item.h"

#include <cstring>

namespace glyph {

void ImageItem::SetBitCountFromColors(int32_t colors) {
  switch (colors) {
    case 2: bitCount = 1; break;
    case 16: bitCount = 4; break;
    case 256: bitCount = 8; break;
    default: bitCount = 32; break;
  }
}

void ImageItem::SetSourcePath(std::string_view path) {
  size_t length = path.size();
  if (length > limits::kMaxPathBytes) {
    length = limits::kMaxPathBytes;
    // Step back over continuation bytes (10xxxxxx) so no character is cut in two.
    while (length > 0 && (static_cast<unsigned char>(path[length]) & 0xC0) == 0x80) --length;
  }
  std::memcpy(sourcePath, path.data(), length);
  sourcePath[length] = '\0';
}

}  // namespace glyph
