#pragma once
// Bitmap resources of a loaded module into ImageItems.
#include "model/image_item_list.h"
#include "sources/load_budget.h"
#include "win32/modules/module_loader.h"

namespace glyph {

// Every bitmap of the module into bitmaps. False only when module is null. Each bitmap's
// decoded pixels (an RLE stream's by the pixels it describes) are counted against budget,
// or against a default one of its own when none is given; one that would pass it is skipped.
bool LoadModuleBitmaps(HMODULE module, ImageItemList& bitmaps, LoadBudget* budget = nullptr);

}  // namespace glyph
