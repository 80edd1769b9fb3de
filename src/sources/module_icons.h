#pragma once
// Icon groups of a loaded module into ImageItems.
#include <cstdint>
#include <memory>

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
// When decoded holds the pictures of module decoded ahead, they are taken from it in place of
// the module's own decode-ahead.
class ModuleIconsAhead;
bool LoadModuleIcons(HMODULE module, ImageItemList& icons, ImageItemList& standardIcons,
                     LoadBudget* budget = nullptr, ModuleIconsAhead* decoded = nullptr);

// The icon images that LoadModuleIcons of one module will decode, decoded ahead of it (for
// the files of a batch, one module per thread). Planning follows the groups in order as the
// load will; decoding may then run on another thread. The pictures are only a shortcut:
// the load still decides, charges and names every picture itself, in order.
class ModuleIconsAhead {
 public:
  ModuleIconsAhead();
  ~ModuleIconsAhead();
  ModuleIconsAhead(ModuleIconsAhead&&) noexcept;
  ModuleIconsAhead& operator=(ModuleIconsAhead&&) noexcept;

  // Picks the images of module that fit in room, which shrinks by their decoded bytes.
  // False when some image did not fit.
  bool Plan(HMODULE module, uint64_t& room);
  // Decodes what Plan picked, on all threads when it is worth it.
  void Decode();

 private:
  friend bool LoadModuleIcons(HMODULE, ImageItemList&, ImageItemList&, LoadBudget*, ModuleIconsAhead*);
  struct Pictures;
  HMODULE module = nullptr;
  std::unique_ptr<Pictures> pictures;
};

}  // namespace glyph
