#pragma once
// Bitmap resources of a loaded module into ImageItems.
#include <optional>
#include <vector>

#include "formats/images/dib.h"
#include "model/image_item_list.h"
#include "win32/modules/module_loader.h"

namespace glyph {

// A module's bitmaps in directory order, decoded, before any handle is made.
struct PreparedModuleBitmaps {
  struct Picture {
    ImageItem item;                // everything but the handle
    std::optional<Dib> bitmap;     // none when it cannot be decoded
  };
  std::vector<Picture> pictures;
  bool listed = false;  // false only for a null module
};

// Every bitmap of the module into bitmaps. False only when module is null.
bool LoadModuleBitmaps(HMODULE module, ImageItemList& bitmaps);

// LoadModuleBitmaps in two steps, as PrepareModuleIcons and AddModuleIcons: the first makes
// no handle and decodes on all threads, the second makes the handles in directory order.
PreparedModuleBitmaps PrepareModuleBitmaps(HMODULE module);
bool AddModuleBitmaps(PreparedModuleBitmaps& prepared, ImageItemList& bitmaps);

}  // namespace glyph
