// Icons made from stored icon images, and the bitmaps of their two pictures that
// GetIconInfo hands out.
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
  // The hot spot is the centre of the picture the mask covers (half a monochrome mask).
  const auto width = static_cast<uint32_t>(image->mask.width);
  const auto height = static_cast<uint32_t>(image->color ? image->mask.height : image->mask.height / 2);

  HBITMAP colourHandle = 0;
  if (image->color) {
    colourHandle = ShareIconPicture(icon, IconPart::Colour);
    if (colourHandle == 0) return false;
  }
  const HBITMAP maskHandle = ShareIconPicture(icon, IconPart::Mask);
  if (maskHandle == 0) {
    if (colourHandle != 0) DeleteObject(colourHandle);
    return false;
  }
  info->fIcon = true;
  info->xHotspot = width / 2;
  info->yHotspot = height / 2;
  info->hbmMask = maskHandle;
  info->hbmColor = colourHandle;
  return true;
}

}  // namespace glyph
