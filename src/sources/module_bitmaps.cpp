#include "sources/module_bitmaps.h"

#include <optional>

#include "formats/bytes/byte_reader.h"
#include "win32/images/image_handles.h"
#include "sources/bitmap_header_fields.h"
#include "sources/resource_name_list.h"
#include "sources/resource_origin.h"

namespace glyph {

bool LoadModuleBitmaps(HMODULE module, ImageItemList& bitmaps) {
  if (module == nullptr) return false;

  ResourceNameList nameList;
  CollectResourceNames(module, RT_BITMAP, nameList);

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
    const HBITMAP bitmap = LoadImageA(module, name, IMAGE_BITMAP, 0, 0, 0);
    if (bitmap == 0) continue;
    item.handle = bitmap;
    if (item.bitCount == 0) item.SetBitCountFromColors(fields->colorsUsed);
    if (item.planes == 0) item.planes = 1;
    item.origin = BitmapOrigin(module, name, resource);
    bitmaps.Append(item);
  }
  return true;
}

}  // namespace glyph
