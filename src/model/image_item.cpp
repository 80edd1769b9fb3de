/*
 * Works out the item fields that need more than an assignment: the depth from a colour count, and
 * the bounded path.
 */
#include "model/image_item.h"

#include <cstring>

#include "model/utf8_text.h"

namespace glyph {

uint16_t BitCountFromColors(int32_t colors) {
  switch (colors) {
    case 2:
      return 1;
    case 16:
      return 4;
    case 256:
      return 8;
    default:
      return 32;
  }
}

void ImageItem::SetBitCountFromColors(int32_t colors) { bitCount = BitCountFromColors(colors); }

void ImageItem::SetSourcePath(std::string_view path) {
  // The limit leaves one byte of sourcePath for the terminator.
  const size_t length = Utf8PrefixLength(path, limits::kMaxPathBytes);
  std::memcpy(sourcePath, path.data(), length);
  sourcePath[length] = '\0';
}

}  // namespace glyph
