#pragma once
// Bitmap resources of a loaded module into ImageItems.
#include <cstdint>
#include <memory>

#include "model/image_item_list.h"
#include "sources/load_budget.h"
#include "sources/picture_plan.h"
#include "win32/modules/module_loader.h"

namespace glyph {

// The bitmaps of one module, planned: its bitmap resources walked once, in directory order,
// into the header fields of each and what its decoded pixels will hold (an RLE stream's by
// the pixels it describes). It holds views of the module's bytes: used only while the module
// is loaded.
struct BitmapsWalk;
class ModuleBitmapsPlan final : public PicturePlan {
 public:
  ModuleBitmapsPlan();  // plans nothing
  explicit ModuleBitmapsPlan(HMODULE module);
  ~ModuleBitmapsPlan() override;
  ModuleBitmapsPlan(ModuleBitmapsPlan&&) noexcept;
  ModuleBitmapsPlan& operator=(ModuleBitmapsPlan&&) noexcept;

  // The module planned; null when it has no bitmaps to plan.
  HMODULE module() const;
  bool PickAhead(uint64_t& room) override;
  void DecodeAhead() override;
  void ForgetAhead() override;
  // Every bitmap into bitmaps, in order, each charged to budget; one that would pass it is
  // skipped. The budget also learns what could not be made.
  void Load(ImageItemList& bitmaps, LoadBudget& budget);

 private:
  std::unique_ptr<BitmapsWalk> walk_;
};

// Every bitmap of the module into bitmaps. False only when module is null. Pictures are
// counted against budget, or against a default one of their own when none is given. When
// plan is the plan of module (made, and perhaps decoded ahead, for a batch), the load
// follows it; otherwise the module is planned here and its bitmaps decoded ahead within
// what the budget has left.
bool LoadModuleBitmaps(HMODULE module, ImageItemList& bitmaps, LoadBudget* budget = nullptr,
                       ModuleBitmapsPlan* plan = nullptr);

}  // namespace glyph
