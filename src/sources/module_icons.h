#pragma once
// Icon groups of a loaded module into ImageItems.
#include <cstddef>
#include <optional>
#include <vector>

#include "formats/images/dib.h"
#include "model/image_item_list.h"
#include "win32/modules/module_loader.h"

namespace glyph {

// The icons of a module's groups, planned in directory order and decoded, before any handle
// is made: what PrepareModuleIcons finds and AddModuleIcons turns into items.
struct PreparedModuleIcons {
  struct Picture {
    ImageItem item;                   // everything but the handle
    ByteView bits;                    // into the module, which must stay loaded until decoded
    std::optional<IconImage> icon;    // the decoded picture; none when it cannot be decoded
  };
  std::vector<Picture> pictures;
  std::vector<size_t> groupStarts;  // group g's pictures begin at pictures[groupStarts[g]]
  bool listed = false;              // false only for a null module
};

// Appends the icons of one group to icons; when best is given and the group added items,
// reports the group's standard icon through it (handle 0 when it has none).
// True when at least one item was appended.
bool LoadIconGroup(const ResourceName& name, HMODULE module, ImageItemList& icons, ImageItem* best);

// Every icon group of the module into icons, each group's standard icon into standardIcons.
// False only when module is null.
bool LoadModuleIcons(HMODULE module, ImageItemList& icons, ImageItemList& standardIcons);

// LoadModuleIcons in two steps. PrepareModuleIcons makes no handle and may run on any
// thread; its decoding runs on all threads. AddModuleIcons makes the handles and items in
// directory order, so that the two give exactly what LoadModuleIcons gives.
PreparedModuleIcons PrepareModuleIcons(HMODULE module);
bool AddModuleIcons(PreparedModuleIcons& prepared, ImageItemList& icons, ImageItemList& standardIcons);

}  // namespace glyph
