#include "sources/module_bitmaps.h"

#include <new>
#include <optional>
#include <vector>

#include "base/worker_pool.h"
#include "formats/bytes/byte_reader.h"
#include "formats/bytes/checked_alloc.h"
#include "formats/images/dib_decoder.h"
#include "formats/modules/resource_table.h"
#include "formats/modules/resource_types.h"
#include "sources/bitmap_header_fields.h"
#include "sources/resource_origin.h"
#include "win32/images/image_handles.h"

namespace glyph {
namespace {

bool acceptedRecord(const ResourceRecord& record) {
  if (!record.readable || record.payload.empty()) return false;
  // A resource too short for the header it announces is skipped.
  return ReadBitmapHeaderFields(record.payload) && record.payload.size() >= loadU32le(record.payload.data());
}

// The bitmaps that the loop below will decode while no earlier one fails and that fit in
// room, which shrinks by their decoded bytes: decoded[i] is to hold names[i]'s picture.
// The room bounds them, so decoding ahead never holds more than loading may; what is
// missing the loop decodes itself. False when some bitmap did not fit.
bool planAhead(const ResourceTable& table, const std::vector<uint32_t>& names, uint64_t& room,
               std::vector<size_t>& wanted, uint64_t& total) {
  bool allFit = true;
  for (size_t i = 0; i < names.size(); ++i) {
    const ResourceRecord& record = table.record(names[i]);
    if (!acceptedRecord(record)) continue;
    const uint64_t cost = packedDibDecodedBytes(record.payload);
    if (cost > room) {
      allFit = false;
      continue;
    }
    room -= cost;
    total += cost;
    wanted.push_back(i);
  }
  return allFit;
}

std::vector<std::optional<Result<Dib>>> decodePlanned(const ResourceTable& table, const std::vector<uint32_t>& names,
                                                      const std::vector<size_t>& wanted, uint64_t total) {
  std::vector<std::optional<Result<Dib>>> decoded(names.size());
  parallelForIf(total >= kParallelDecodePixels * 4, wanted.size(), [&](size_t k) {
    try {
      decoded[wanted[k]] = decodePackedDib(table.record(names[wanted[k]]).payload);
    } catch (const std::bad_alloc&) {
      // Left to the loop, which reports the want of memory as it always did.
    }
  });
  return decoded;
}

std::vector<std::optional<Result<Dib>>> decodeAhead(const ResourceTable& table, const std::vector<uint32_t>& names,
                                                    const LoadBudget& budget) {
  uint64_t room = budget.limit() > budget.used() ? budget.limit() - budget.used() : 0;
  std::vector<size_t> wanted;
  uint64_t total = 0;
  planAhead(table, names, room, wanted, total);
  return decodePlanned(table, names, wanted, total);
}

// BitmapFromPackedDib, from the bitmap decoded ahead when there is one.
Result<HBITMAP> makeBitmap(ByteView bytes, std::optional<Result<Dib>>& ahead) {
  if (!ahead) return BitmapFromPackedDib(bytes);
  Result<Dib> decoded = std::move(*ahead);
  ahead.reset();
  return BitmapFromDecoded(std::move(decoded));
}

}  // namespace

bool ModuleBitmapsAhead::Plan(HMODULE of, uint64_t& room) {
  *this = ModuleBitmapsAhead();
  const ResourceTable* table = ModuleResources(of);
  if (table == nullptr) return true;
  const std::vector<uint32_t>* names = table->namesOf(RT_BITMAP);
  if (names == nullptr) return true;
  module_ = of;
  return planAhead(*table, *names, room, wanted_, total_);
}

void ModuleBitmapsAhead::Decode() {
  const ResourceTable* table = ModuleResources(module_);
  if (table == nullptr) return;
  decoded_ = decodePlanned(*table, *table->namesOf(RT_BITMAP), wanted_, total_);
  planned_ = true;
}

bool LoadModuleBitmaps(HMODULE module, ImageItemList& bitmaps, LoadBudget* budget, ModuleBitmapsAhead* decoded) {
  if (module == nullptr) return false;
  LoadBudget fallback;
  LoadBudget& own = budget != nullptr ? *budget : fallback;
  const ResourceTable* table = ModuleResources(module);
  if (table == nullptr) return true;  // a handle that is not live lists nothing
  const std::vector<uint32_t>* names = table->namesOf(RT_BITMAP);
  if (names == nullptr) return true;

  ImageItem item;
  item.kind = ImageKind::Bitmap;
  item.groupIndex = -1;

  std::vector<std::optional<Result<Dib>>> ahead = decoded != nullptr && decoded->module_ == module && decoded->planned_
                                                       ? std::move(decoded->decoded_)
                                                       : decodeAhead(*table, *names, own);

  // The bitmap records in directory order, each read once.
  for (size_t i = 0; i < names->size(); ++i) {
    const ResourceRecord& record = table->record((*names)[i]);
    if (!record.readable || record.payload.empty()) continue;
    // A resource too short for the header it announces is skipped.
    const ByteView bytes = record.payload;
    const std::optional<BitmapHeaderFields> fields = ReadBitmapHeaderFields(bytes);
    if (!fields || bytes.size() < loadU32le(bytes.data())) continue;

    item.width = fields->width;
    item.height = fields->height;
    item.planes = fields->planes;
    item.bitCount = fields->bitCount;
    const uint64_t cost = packedDibDecodedBytes(bytes);
    if (!own.TakePixels(cost)) continue;
    const Result<HBITMAP> bitmap = makeBitmap(bytes, ahead[i]);
    if (!bitmap) {
      own.ReturnPixels(cost);
      if (bitmap.error().message == kOutOfMemoryForPixels) own.NoteOutOfMemory("bitmap " + record.name.describe());
      continue;
    }
    item.handle = *bitmap;
    if (item.bitCount == 0) item.SetBitCountFromColors(fields->colorsUsed);
    if (item.planes == 0) item.planes = 1;
    item.origin = BitmapOrigin(record);
    bitmaps.Append(item);
  }
  return true;
}

}  // namespace glyph
