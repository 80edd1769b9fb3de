// Icons made from stored icon images, and the copies of their bitmaps that GetIconInfo
// hands out.
#include <new>

#include "formats/bytes/byte_reader.h"
#include "formats/images/icon_image_decoder.h"
#include "win32/images/image_handles.h"

namespace glyph {

HICON CreateIconFromResourceEx(const uint8_t* bits, uint32_t size, bool isIcon, uint32_t /*version*/,
                               int32_t /*width*/, int32_t /*height*/, uint32_t /*flags*/) {
  // The requested size never scales the picture: an icon keeps the size of its own header
  // (a PNG's own, too), so extracted icons are shown and saved as they are stored.
  if (bits == nullptr || size == 0) return 0;
  ByteView data(bits, size);
  if (!isIcon) {
    // A cursor image starts with its hot spot (two 16-bit values). Cursors are shown here
    // only as pictures, so the hot spot is passed over.
    auto image = data.tail(4);
    if (!image) return 0;
    data = *image;
  }
  // A picture that memory cannot hold fails alone, like a broken one.
  try {
    auto icon = decodeIconImage(data);
    if (!icon) return 0;
    return CreateIconHandle(std::move(icon).value());
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

HICON CreateIconFromResource(const uint8_t* bits, uint32_t size, bool isIcon, uint32_t version) {
  return CreateIconFromResourceEx(bits, size, isIcon, version, 0, 0, 0);
}

bool GetIconInfo(HICON icon, ICONINFO* info) {
  if (info == nullptr) return false;
  const IconImage* image = FindIcon(icon);
  if (image == nullptr) return false;
  // Copies of both bitmaps, taken before any new handle is made.
  Dib mask = image->mask;
  std::optional<Dib> colour = image->color;
  const uint32_t width = static_cast<uint32_t>(mask.width);
  const uint32_t height = static_cast<uint32_t>(colour ? mask.height : mask.height / 2);

  HBITMAP colourHandle = 0;
  if (colour) {
    colourHandle = CreateBitmapHandle(std::move(*colour));
    if (colourHandle == 0) return false;
  }
  const HBITMAP maskHandle = CreateBitmapHandle(std::move(mask));
  if (maskHandle == 0) {
    if (colourHandle != 0) DeleteObject(colourHandle);
    return false;
  }
  info->fIcon = true;
  info->xHotspot = width / 2;  // an icon's hot spot is its centre
  info->yHotspot = height / 2;
  info->hbmMask = maskHandle;
  info->hbmColor = colourHandle;
  return true;
}

}  // namespace glyph
