#pragma once
// Icon groups of a loaded module into ImageItems.
#include "model/image_item_list.h"
#include "sources/load_budget.h"
#include "win32/modules/module_loader.h"

namespace glyph {

// Appends the icons of one group to icons; when best is given and the group added items,
// reports the group's standard icon through it (handle 0 when it has none).
// True when at least one item was appended. Pictures are counted against budget, or against
// a default one of their own when none is given; it also learns what was left out.
bool LoadIconGroup(const ResourceName& name, HMODULE module, ImageItemList& icons, ImageItem* best,
                   LoadBudget* budget = nullptr);

// Every icon group of the module into icons, each group's standard icon into standardIcons.
// False only when module is null. Entries that name the bytes of an image named before share
// its picture. The groups read no more entries than their data can hold; budget as above.
bool LoadModuleIcons(HMODULE module, ImageItemList& icons, ImageItemList& standardIcons,
                     LoadBudget* budget = nullptr);

}  // namespace glyph
