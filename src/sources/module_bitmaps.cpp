#include "sources/module_bitmaps.h"

#include <optional>
#include <vector>

#include "formats/bytes/byte_reader.h"
#include "formats/bytes/checked_alloc.h"
#include "formats/images/dib_decoder.h"
#include "formats/modules/resource_table.h"
#include "formats/modules/resource_types.h"
#include "sources/bitmap_header_fields.h"
#include "sources/resource_origin.h"
#include "win32/images/image_handles.h"

namespace glyph {

bool LoadModuleBitmaps(HMODULE module, ImageItemList& bitmaps, LoadBudget* budget) {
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

  // The bitmap records in directory order, each read once.
  for (uint32_t index : *names) {
    const ResourceRecord& record = table->record(index);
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
    const Result<HBITMAP> bitmap = BitmapFromPackedDib(bytes);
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
