#include "sources/module_bitmaps.h"

#include <optional>
#include <vector>

#include "formats/bytes/byte_reader.h"
#include "formats/images/dib_decoder.h"
#include "formats/modules/resource_table.h"
#include "formats/modules/resource_types.h"
#include "sources/bitmap_header_fields.h"
#include "sources/decode_ahead.h"
#include "win32/images/image_handles.h"

namespace glyph {
namespace {

// A bitmap resource that will be loaded: its item before the handle, and its bytes.
struct PlannedBitmap {
  ImageItem item;
  ByteView bytes;
};

// The bitmap records in directory order, each read once.
std::vector<PlannedBitmap> planBitmaps(const ResourceTable& table, const std::vector<uint32_t>& names) {
  std::vector<PlannedBitmap> plan;
  ImageItem item;
  item.kind = ImageKind::Bitmap;
  item.groupIndex = -1;
  for (uint32_t index : names) {
    const ResourceRecord& record = table.record(index);
    if (!record.readable || record.payload.empty()) continue;
    // A resource too short for the header it announces is skipped.
    const ByteView bytes = record.payload;
    const std::optional<BitmapHeaderFields> fields = ReadBitmapHeaderFields(bytes);
    if (!fields || bytes.size() < loadU32le(bytes.data())) continue;

    item.width = fields->width;
    item.height = fields->height;
    item.planes = fields->planes;
    item.bitCount = fields->bitCount;
    if (item.bitCount == 0) item.SetBitCountFromColors(fields->colorsUsed);
    if (item.planes == 0) item.planes = 1;
    plan.push_back({item, bytes});
  }
  return plan;
}

}  // namespace

bool LoadModuleBitmaps(HMODULE module, ImageItemList& bitmaps) {
  if (module == nullptr) return false;
  const ResourceTable* table = ModuleResources(module);
  if (table == nullptr) return true;  // a handle that is not live lists nothing
  const std::vector<uint32_t>* names = table->namesOf(RT_BITMAP);
  if (names == nullptr) return true;

  const std::vector<PlannedBitmap> plan = planBitmaps(*table, *names);
  // What BitmapFromPackedDib does, in two steps: the decode ahead on all threads, then the
  // handles in directory order.
  auto decoded = DecodeAhead<Dib>(plan, [](const PlannedBitmap& bitmap) -> std::optional<Dib> {
    auto dib = decodePackedDib(bitmap.bytes);
    if (!dib) return std::nullopt;
    return std::move(dib).value();
  });
  for (size_t i = 0; i < plan.size(); ++i) {
    if (!decoded[i]) continue;
    const HBITMAP bitmap = CreateBitmapHandle(std::move(*decoded[i]));
    if (bitmap == 0) continue;
    ImageItem item = plan[i].item;
    item.handle = bitmap;
    bitmaps.Append(item);
  }
  return true;
}

}  // namespace glyph
