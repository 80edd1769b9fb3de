#pragma once
// .ico files into ImageItems. A file that cannot be opened raises FileOpenError.
#include <string>

#include "model/image_item_list.h"
#include "sources/load_budget.h"

namespace glyph {

// Appends every image of the icon file to icons and the file's standard icon to
// standardIcons. True when at least one icon was appended; otherwise why, when given,
// receives the reason. Entries that name the data of an image named before share its
// picture; decoded pixels are counted against budget, or a default one of its own.
bool ReadIconFile(const std::string& path, ImageItemList& icons, ImageItemList& standardIcons,
                  std::string* why = nullptr, LoadBudget* budget = nullptr);

}  // namespace glyph
