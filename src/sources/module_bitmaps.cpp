#include "sources/module_bitmaps.h"

#include <optional>
#include <vector>

#include "formats/bytes/byte_reader.h"
#include "formats/images/dib_decoder.h"
#include "formats/modules/resource_table.h"
#include "formats/modules/resource_types.h"
#include "sources/bitmap_header_fields.h"
#include "base/worker_pool.h"
#include "sources/resource_origin.h"
#include "win32/images/image_handles.h"

namespace glyph {
namespace {

using Picture = PreparedModuleBitmaps::Picture;

}  // namespace

PreparedModuleBitmaps PrepareModuleBitmaps(HMODULE module) {
  PreparedModuleBitmaps prepared;
  if (module == nullptr) return prepared;
  prepared.listed = true;
  const ResourceTable* table = ModuleResources(module);
  if (table == nullptr) return prepared;  // a handle that is not live lists nothing
  const std::vector<uint32_t>* names = table->namesOf(RT_BITMAP);
  if (names == nullptr) return prepared;

  // The bitmap records in directory order, each read once.
  std::vector<ByteView> bytesOf;
  ImageItem item;
  item.kind = ImageKind::Bitmap;
  item.groupIndex = -1;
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
    if (item.bitCount == 0) item.SetBitCountFromColors(fields->colorsUsed);
    if (item.planes == 0) item.planes = 1;
    item.origin = BitmapOrigin(record);
    prepared.pictures.push_back({item, std::nullopt});
    bytesOf.push_back(bytes);
  }
  // What BitmapFromPackedDib decodes, ahead and on all threads.
  uint64_t pixels = 0;  // as the headers state them: only a measure of the work
  for (const Picture& picture : prepared.pictures) pixels += uint64_t{picture.item.width} * picture.item.height;
  parallelForIf(pixels >= kParallelDecodePixels, prepared.pictures.size(), [&](size_t i) {
    auto dib = decodePackedDib(bytesOf[i]);
    if (dib) prepared.pictures[i].bitmap = std::move(dib).value();
  });
  return prepared;
}

bool AddModuleBitmaps(PreparedModuleBitmaps& prepared, ImageItemList& bitmaps) {
  if (!prepared.listed) return false;
  for (Picture& picture : prepared.pictures) {
    if (!picture.bitmap) continue;
    const HBITMAP bitmap = CreateBitmapHandle(std::move(*picture.bitmap));
    picture.bitmap.reset();
    if (bitmap == 0) continue;
    ImageItem item = picture.item;
    item.handle = bitmap;
    bitmaps.Append(item);
  }
  return true;
}

bool LoadModuleBitmaps(HMODULE module, ImageItemList& bitmaps) {
  PreparedModuleBitmaps prepared = PrepareModuleBitmaps(module);
  return AddModuleBitmaps(prepared, bitmaps);
}

}  // namespace glyph
