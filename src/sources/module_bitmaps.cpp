/*
 * Turns a module's bitmap resources into image items in two stages. Planning walks the resources
 * once and keeps, for each, either its header fields and decoded size or the reason it is
 * unusable. Pictures may then be picked and decoded ahead of the load, which goes through the same
 * list in order, charges the budget, makes the handles and appends the items. A bitmap's position
 * in that list is the key by which the load finds a picture decoded earlier.
 */
#include "sources/module_bitmaps.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/bytes/byte_reader.h"
#include "formats/images/dib_decoder.h"
#include "formats/modules/resource_table.h"
#include "formats/modules/resource_types.h"
#include "sources/bitmap_header_fields.h"
#include "sources/decoded_ahead.h"
#include "sources/resource_origin.h"
#include "win32/images/image_handles.h"

namespace glyph {
namespace {

// One bitmap resource: its header fields and what its pixels will hold, or why it can be no
// bitmap at all.
struct PlannedBitmap {
  const ResourceRecord* record = nullptr;
  std::optional<BitmapHeaderFields> fields;  // none: unusable, for problem
  uint64_t cost = 0;
  // Set exactly when fields is empty; the load words its failure note from it.
  const char* problem = nullptr;
};

PlannedBitmap planBitmap(const ResourceRecord& record) {
  PlannedBitmap planned;
  planned.record = &record;
  if (!record.readable) {
    planned.problem = "its data cannot be read";
    return planned;
  }
  if (record.payload.empty()) {
    planned.problem = "it holds no data";
    return planned;
  }
  // A resource too short for the header it announces is skipped.
  const std::optional<BitmapHeaderFields> fields = ReadBitmapHeaderFields(record.payload);
  // A DIB header begins with its own size, so a payload of 30 bytes that announces a 40-byte
  // header is refused here.
  if (!fields || record.payload.size() < loadU32le(record.payload.data())) {
    planned.problem = "its bitmap header is broken or cut short";
    return planned;
  }
  planned.fields = fields;
  planned.cost = packedDibDecodedBytes(record.payload);
  return planned;
}

std::string describe(const PlannedBitmap& bitmap) { return "bitmap " + bitmap.record->name.describe(); }

}  // namespace

struct BitmapsWalk {
  HMODULE module = nullptr;
  std::vector<PlannedBitmap> bitmaps;
  DecodedAhead<Dib> ahead;
};

// Defaulted here, where BitmapsWalk is complete: the unique_ptr needs the full type to delete it.
ModuleBitmapsPlan::ModuleBitmapsPlan() = default;
ModuleBitmapsPlan::~ModuleBitmapsPlan() = default;
ModuleBitmapsPlan::ModuleBitmapsPlan(ModuleBitmapsPlan&&) noexcept = default;
ModuleBitmapsPlan& ModuleBitmapsPlan::operator=(ModuleBitmapsPlan&&) noexcept = default;

// Leaves walk_ null when the module has no resource table or no bitmap names, which the other
// methods take as nothing to do. Unusable resources keep their place in the list, so the load
// reports them in order.
ModuleBitmapsPlan::ModuleBitmapsPlan(HMODULE module) {
  const ResourceTable* table = ModuleResources(module);
  if (table == nullptr) return;
  const std::vector<uint32_t>* names = table->namesOf(RT_BITMAP);
  if (names == nullptr) return;
  walk_ = std::make_unique<BitmapsWalk>();
  walk_->module = module;
  walk_->bitmaps.reserve(names->size());
  for (uint32_t index : *names) walk_->bitmaps.push_back(planBitmap(table->record(index)));
}

HMODULE ModuleBitmapsPlan::module() const { return walk_ ? walk_->module : nullptr; }

// The bitmaps the load will decode while no earlier one fails, as long as they fit in room.
// The room bounds them, so decoding ahead never holds more than loading may.
bool ModuleBitmapsPlan::PickAhead(uint64_t& room) {
  if (!walk_) return true;
  walk_->ahead.Clear();
  bool allFit = true;
  for (size_t i = 0; i < walk_->bitmaps.size(); ++i) {
    const PlannedBitmap& bitmap = walk_->bitmaps[i];
    if (!bitmap.fields) continue;
    // One that does not fit is passed over, not a stop: with room 100 and costs 60, 50 and 30, the
    // first and third are picked, room ends at 10 and the result is false.
    if (bitmap.cost > room) {
      allFit = false;
      continue;
    }
    room -= bitmap.cost;
    walk_->ahead.Pick(i, bitmap.cost);
  }
  return allFit;
}

void ModuleBitmapsPlan::DecodeAhead() {
  if (!walk_) return;
  const std::vector<PlannedBitmap>& bitmaps = walk_->bitmaps;
  walk_->ahead.DecodeAll([&bitmaps](size_t i) { return decodePackedDib(bitmaps[i].record->payload); });
}

void ModuleBitmapsPlan::ForgetAhead() {
  if (walk_) walk_->ahead.Clear();
}

void ModuleBitmapsPlan::Load(ImageItemList& bitmaps, LoadBudget& budget) {
  if (!walk_) return;
  // One item serves the whole loop, so each pass must set every field that differs between
  // pictures.
  ImageItem item;
  item.kind = ImageKind::Bitmap;
  item.groupIndex = -1;
  for (size_t i = 0; i < walk_->bitmaps.size(); ++i) {
    const PlannedBitmap& planned = walk_->bitmaps[i];
    if (!planned.fields) {
      budget.NotePictureFailed({ErrorCode::Malformed, describe(planned) + ": " + planned.problem});
      continue;
    }
    const BitmapHeaderFields& fields = *planned.fields;
    item.width = fields.width;
    item.height = fields.height;
    item.planes = fields.planes;
    item.bitCount = fields.bitCount;
    // Charged before any handle is made. A refusal is counted inside TakePixels, and a smaller
    // bitmap further on may still fit.
    if (!budget.TakePixels(planned.cost)) continue;
    std::optional<Result<Dib>> ahead = walk_->ahead.Take(i);
    const Result<HBITMAP> bitmap = ahead ? BitmapFromDecoded(std::move(*ahead))
                                         : BitmapFromPackedDib(planned.record->payload);
    if (!bitmap) {
      // Nothing holds these pixels now, so the same amount goes back and later bitmaps can use it.
      budget.ReturnPixels(planned.cost);
      if (bitmap.error().code == ErrorCode::OutOfMemory) {
        budget.NoteOutOfMemory(describe(planned));
      } else {
        budget.NotePictureFailed({bitmap.error().code, describe(planned) + ": " + bitmap.error().message});
      }
      continue;
    }
    item.handle = *bitmap;
    if (item.bitCount == 0) item.SetBitCountFromColors(fields.colorsUsed);
    if (item.planes == 0) item.planes = 1;
    item.origin = BitmapOrigin(*planned.record);
    bitmaps.Append(item);
  }
}

bool LoadModuleBitmaps(HMODULE module, ImageItemList& bitmaps, LoadBudget* budget, ModuleBitmapsPlan* plan) {
  if (module == nullptr) return false;
  LoadBudget own;
  LoadBudget& pixels = budget != nullptr ? *budget : own;
  ModuleBitmapsPlan planHere;
  // A plan that found no bitmaps reports a null module, so it is made again here and again finds
  // nothing.
  if (plan == nullptr || plan->module() != module) {
    planHere = ModuleBitmapsPlan(module);
    // The values are unsigned: without the comparison, a use above the limit would wrap round to
    // an enormous room.
    uint64_t room = pixels.limit() > pixels.used() ? pixels.limit() - pixels.used() : 0;
    planHere.PickAhead(room);
    planHere.DecodeAhead();
    plan = &planHere;
  }
  plan->Load(bitmaps, pixels);
  return true;
}

}  // namespace glyph
