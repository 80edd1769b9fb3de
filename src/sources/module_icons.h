#pragma once
// Icon groups of a loaded module into ImageItems.
#include <cstdint>
#include <memory>

#include "model/image_item_list.h"
#include "sources/load_budget.h"
#include "sources/picture_plan.h"
#include "win32/modules/module_loader.h"

namespace glyph {

// Appends the icons of one group to icons; when best is given and the group added items,
// reports the group's standard icon through it (handle 0 when it has none).
// True when at least one item was appended. Pictures are counted against budget, or against
// a default one of their own when none is given; it also learns what was left out.
bool LoadIconGroup(const ResourceName& name, HMODULE module, ImageItemList& icons, ImageItem* best,
                   LoadBudget* budget = nullptr);

// The icons of one module, planned: its icon groups walked once, in directory order, into
// the entries each lists and the distinct images they name (entries that name the bytes of
// an image named before share its picture). The groups read no more entries than their data
// can hold. It holds views of the module's bytes: used only while the module is loaded.
struct IconGroupsWalk;
class ModuleIconsPlan final : public PicturePlan {
 public:
  ModuleIconsPlan();  // plans nothing
  explicit ModuleIconsPlan(HMODULE module);
  ~ModuleIconsPlan() override;
  ModuleIconsPlan(ModuleIconsPlan&&) noexcept;
  ModuleIconsPlan& operator=(ModuleIconsPlan&&) noexcept;

  // The module planned; null when it has no icon groups to plan.
  HMODULE module() const;
  bool PickAhead(uint64_t& room) override;
  void DecodeAhead() override;
  void ForgetAhead() override;
  // Every group's icons into icons and its standard icon into standardIcons, in order, each
  // picture charged to budget, which also learns what was left out and what could not be made.
  void Load(ImageItemList& icons, ImageItemList& standardIcons, LoadBudget& budget);

 private:
  std::unique_ptr<IconGroupsWalk> walk_;
};

// Every icon group of the module into icons, each group's standard icon into standardIcons.
// False only when module is null. Budget as above. When plan is the plan of module (made,
// and perhaps decoded ahead, for a batch), the load follows it; otherwise the module is
// planned here and its pictures decoded ahead within what the budget has left.
bool LoadModuleIcons(HMODULE module, ImageItemList& icons, ImageItemList& standardIcons,
                     LoadBudget* budget = nullptr, ModuleIconsPlan* plan = nullptr);

}  // namespace glyph
