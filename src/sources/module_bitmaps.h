#pragma once
// Bitmap resources of a loaded module into ImageItems.
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/images/dib_decoder.h"
#include "model/image_item_list.h"
#include "sources/load_budget.h"
#include "win32/modules/module_loader.h"

namespace glyph {

// Every bitmap of the module into bitmaps. False only when module is null. Each bitmap's
// decoded pixels (an RLE stream's by the pixels it describes) are counted against budget,
// or against a default one of its own when none is given; one that would pass it is skipped.
// When decoded holds the bitmaps of module decoded ahead, they are taken from it in place of
// the module's own decode-ahead.
class ModuleBitmapsAhead;
bool LoadModuleBitmaps(HMODULE module, ImageItemList& bitmaps, LoadBudget* budget = nullptr,
                       ModuleBitmapsAhead* decoded = nullptr);

// The bitmaps that LoadModuleBitmaps of one module will decode, decoded ahead of it (for the
// files of a batch, one module per thread). The pictures are only a shortcut: the load still
// decides, charges and names every bitmap itself, in order.
class ModuleBitmapsAhead {
 public:
  // Picks the bitmaps of module that fit in room, which shrinks by their decoded bytes.
  // False when some bitmap did not fit.
  bool Plan(HMODULE module, uint64_t& room);
  // Decodes what Plan picked, on all threads when it is worth it.
  void Decode();

 private:
  friend bool LoadModuleBitmaps(HMODULE, ImageItemList&, LoadBudget*, ModuleBitmapsAhead*);
  HMODULE module_ = nullptr;
  std::vector<size_t> wanted_;
  uint64_t total_ = 0;
  bool planned_ = false;
  std::vector<std::optional<Result<Dib>>> decoded_;
};

}  // namespace glyph
