#pragma once
// .bmp and .dib files into an ImageItem. A file that cannot be opened raises FileOpenError.
#include <string>

#include "model/image_item.h"
#include "sources/load_budget.h"

namespace glyph {

// Fills item and returns true when a bitmap handle was made; the caller appends item only then.
// why, when given, receives the reason when false is returned. The decoded pixels are
// counted against budget, or against a default one of its own when none is given.
bool ReadBitmapFile(const std::string& path, ImageItem& item, std::string* why = nullptr,
                    LoadBudget* budget = nullptr);

}  // namespace glyph
