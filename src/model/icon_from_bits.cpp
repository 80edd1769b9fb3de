#include "model/icon_from_bits.h"

#include <new>

#include "formats/bytes/checked_alloc.h"
#include "formats/bytes/byte_reader.h"
#include "formats/images/icon_image_decoder.h"
#include "win32/images/image_handles.h"

namespace glyph {

HICON IconFromBits(const uint8_t* bits, uint32_t size, std::string* why) {
  if (bits == nullptr || size == 0) {
    if (why != nullptr) *why = "no image data";
    return 0;
  }
  // Width, height and depth as a bitmap header would hold them; in a PNG these bytes mean
  // nothing, and the icon services never scale by them.
  ByteReader reader(ByteView(bits, size), 4);
  auto width = reader.i32le();
  auto height = reader.i32le();
  (void)reader.skip(2);  // planes
  auto bitCount = reader.u16le();

  HICON icon = CreateIconFromResourceEx(bits, size, true, 0x30000, width.ok() ? *width : 0,
                                        height.ok() ? *height / 2 : 0, 0);
  if (icon == 0 && !(bitCount.ok() && *bitCount == 16)) {
    icon = CreateIconFromResource(bits, size, true, 0x30000);
  }
  // Asked again only on failure, and only when the caller wants to know why.
  if (icon == 0 && why != nullptr) {
    try {
      auto decoded = decodeIconImage(ByteView(bits, size));
      *why = decoded ? "no icon handle is left" : decoded.error().message;
    } catch (const std::bad_alloc&) {
      *why = kOutOfMemoryForPixels;
    }
  }
  return icon;
}

Result<IconImage> DecodeIconBits(const uint8_t* bits, uint32_t size) {
  // What both icon services that IconFromBits tries do with icon bits: the requested size
  // never matters, and the second try decodes the same bytes the same way.
  if (bits == nullptr || size == 0) return Error{ErrorCode::Malformed, "no image data"};
  return decodeIconImage(ByteView(bits, size));
}

HICON IconFromDecoded(IconImage icon) { return CreateIconHandle(std::move(icon)); }

HICON IconFromDecoded(Result<IconImage> decoded, std::string* why) {
  if (!decoded) {
    if (why != nullptr) *why = decoded.error().message;
    return 0;
  }
  const HICON icon = IconFromDecoded(std::move(decoded).value());
  if (icon == 0 && why != nullptr) *why = "no icon handle is left";
  return icon;
}

}  // namespace glyph
