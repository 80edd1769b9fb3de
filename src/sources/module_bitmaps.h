#pragma once
// Bitmap resources of a loaded module into ImageItems.
#include "model/image_item_list.h"
#include "win32/modules/module_loader.h"

namespace glyph {

// Every bitmap of the module into bitmaps. False only when module is null.
bool LoadModuleBitmaps(HMODULE module, ImageItemList& bitmaps);

}  // namespace glyph
