#pragma once
// Icon groups of a loaded module into ImageItems.
#include "model/image_item_list.h"
#include "win32/modules/module_loader.h"

namespace glyph {

// Appends the icons of one group to icons; when best is given and the group added items,
// reports the group's standard icon through it (handle 0 when it has none).
// True when at least one item was appended.
bool LoadIconGroup(const ResourceName& name, HMODULE module, ImageItemList& icons, ImageItem* best);

// Every icon group of the module into icons, each group's standard icon into standardIcons.
// False only when module is null.
bool LoadModuleIcons(HMODULE module, ImageItemList& icons, ImageItemList& standardIcons);

}  // namespace glyph
