#pragma once
// .bmp and .dib files into an ImageItem. A file that cannot be opened raises FileOpenError.
#include <string>

#include "model/image_item.h"

namespace glyph {

// Fills item and returns true when a bitmap handle was made; the caller appends item only then.
// why, when given, receives the reason when false is returned.
bool ReadBitmapFile(const std::string& path, ImageItem& item, std::string* why = nullptr);

}  // namespace glyph
