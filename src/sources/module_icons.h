#pragma once
// Icon groups and cursor groups of a loaded module into ImageItems.
#include <cstdint>
#include <functional>
#include <memory>

#include "model/image_item_list.h"
#include "sources/load_budget.h"
#include "sources/picture_plan.h"
#include "win32/modules/module_loader.h"

namespace glyph {

// Which groups a plan walks: icon groups (RT_GROUP_ICON naming RT_ICON images) or cursor
// groups (RT_GROUP_CURSOR naming RT_CURSOR images, each of which starts with its hotspot).
enum class ModuleGroupKind : uint8_t { Icons, Cursors };

// Appends the icons of one group to icons; when best is given and the group added items,
// reports the group's standard icon through it (handle 0 when it has none).
// True when at least one item was appended. Pictures are counted against budget, or against
// a default one of their own when none is given; it also learns what was left out.
bool LoadIconGroup(const ResourceName& name, HMODULE module, ImageItemList& icons, ImageItem* best,
                   LoadBudget* budget = nullptr);

// The icons (or the cursors) of one module, planned: its groups of that kind walked once, in directory order, into
// the entries each lists and the distinct images they name (entries that name the bytes of
// an image named before share its picture). The groups read no more entries than their data
// can hold. It holds views of the module's bytes: used only while the module is loaded.
struct IconGroupsWalk;
class ModuleIconsPlan final : public PicturePlan {
 public:
  ModuleIconsPlan();  // plans nothing
  explicit ModuleIconsPlan(HMODULE module, ModuleGroupKind kind = ModuleGroupKind::Icons);
  ~ModuleIconsPlan() override;
  ModuleIconsPlan(ModuleIconsPlan&&) noexcept;
  ModuleIconsPlan& operator=(ModuleIconsPlan&&) noexcept;

  // The module planned; null when it has no icon groups to plan.
  HMODULE module() const;
  ModuleGroupKind kind() const;
  bool PickAhead(uint64_t& room) override;
  void DecodeAhead() override;
  // As DecodeAhead for the first pictures picked, while those before each hold less than
  // firstBytes; the rest is decoded by the load, on all threads, before the first group
  // that needs any of it.
  void DecodeFirstAhead(uint64_t firstBytes);
  // Called once, by the load, just before it decodes what DecodeFirstAhead left: the
  // groups before are in the items by then.
  void BeforeDecodingRest(std::function<void()> hook);
  void ForgetAhead() override;
  // Every group's pictures into items and, when standardIcons is given, its standard icon
  // there, in order, each picture charged to budget, which also learns what was left out and
  // what could not be made. Each group's items take one group number, counted from the
  // items that were there before.
  void Load(ImageItemList& items, ImageItemList* standardIcons, LoadBudget& budget);

 private:
  std::unique_ptr<IconGroupsWalk> walk_;
};

// Every icon group of the module into icons, each group's standard icon into standardIcons.
// False only when module is null. Budget as above. When plan is the plan of module (made,
// and perhaps decoded ahead, for a batch), the load follows it; otherwise the module is
// planned here and its pictures decoded ahead within what the budget has left.
bool LoadModuleIcons(HMODULE module, ImageItemList& icons, ImageItemList& standardIcons,
                     LoadBudget* budget = nullptr, ModuleIconsPlan* plan = nullptr);

// Every cursor of every cursor group of the module into cursors, items of kind Cursor with
// their hotspots, as LoadModuleIcons loads icons (a cursors plan of module is followed).
bool LoadModuleCursors(HMODULE module, ImageItemList& cursors, LoadBudget* budget = nullptr,
                       ModuleIconsPlan* plan = nullptr);

}  // namespace glyph
