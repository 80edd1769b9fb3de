#include "sources/module_bitmaps.h"

#include <optional>
#include <vector>

#include "formats/bytes/byte_reader.h"
#include "formats/images/dib_decoder.h"
#include "win32/images/image_handles.h"
#include "sources/bitmap_header_fields.h"
#include "sources/decode_ahead.h"
#include "sources/resource_name_list.h"

namespace glyph {
namespace {

// A bitmap resource that will be loaded: its item before the handle, and its bytes.
struct PlannedBitmap {
  ImageItem item;
  ByteView bytes;
};

std::vector<PlannedBitmap> planBitmaps(HMODULE module) {
  ResourceNameList nameList;
  CollectResourceNames(module, RT_BITMAP, nameList);

  std::vector<PlannedBitmap> plan;
  ImageItem item;
  item.kind = ImageKind::Bitmap;
  item.groupIndex = -1;
  for (const ResourceName& name : nameList) {
    const HRSRC resource = FindResourceA(module, name, RT_BITMAP);
    if (resource == nullptr) continue;
    const HGLOBAL loaded = LoadResource(module, resource);
    if (loaded == nullptr) continue;
    // A resource too short for the header it announces is skipped.
    const ByteView bytes = LockResource(loaded);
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
  const std::vector<PlannedBitmap> plan = planBitmaps(module);
  // What LoadImageA does with a module's bitmap resource, ahead and on all threads; the
  // handles are then made in directory order.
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
