#include "model/image_item.h"

#include <cstring>

#include "model/utf8_text.h"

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
  const size_t length = Utf8PrefixLength(path, limits::kMaxPathBytes);
  std::memcpy(sourcePath, path.data(), length);
  sourcePath[length] = '\0';
}

}  // namespace glyph
