#include "model/icon_from_bits.h"

#include <new>

#include "formats/bytes/checked_alloc.h"
#include "formats/bytes/byte_reader.h"
#include "formats/images/icon_image_decoder.h"
#include "win32/images/image_handles.h"

namespace glyph {
namespace {

HICON reported(HICON icon, const Error& error, Error* why) {
  if (icon == 0 && why != nullptr) *why = error;
  return icon;
}

HICON reported(HICON icon, const Error& error, std::string* why) {
  if (icon == 0 && why != nullptr) *why = error.message;
  return icon;
}

}  // namespace

HICON IconFromBits(const uint8_t* bits, uint32_t size, Error* why) {
  // Both icon services that IconFromBits would try decode the bytes the same way and never
  // scale by the size they are given, so a second try could only fail again: one decode
  // gives the icon or the reason. A picture that memory cannot hold fails alone.
  try {
    return IconFromDecoded(DecodeIconBits(bits, size), why);
  } catch (const std::bad_alloc&) {
    return reported(0, outOfMemoryForPixels(), why);
  }
}

HICON IconFromBits(const uint8_t* bits, uint32_t size, std::string* why) {
  Error error{ErrorCode::Malformed, {}};
  return reported(IconFromBits(bits, size, &error), error, why);
}

Result<IconImage> DecodeIconBits(const uint8_t* bits, uint32_t size) {
  if (bits == nullptr || size == 0) return Error{ErrorCode::Malformed, "no image data"};
  return decodeIconImage(ByteView(bits, size));
}

HICON IconFromDecoded(IconImage icon) { return CreateIconHandle(std::move(icon)); }

HICON IconFromDecoded(Result<IconImage> decoded, Error* why) {
  if (!decoded) return reported(0, decoded.error(), why);
  const HICON icon = IconFromDecoded(std::move(decoded).value());
  return reported(icon, Error{ErrorCode::OverLimit, "no icon handle is left"}, why);
}

HICON IconFromDecoded(Result<IconImage> decoded, std::string* why) {
  Error error{ErrorCode::Malformed, {}};
  return reported(IconFromDecoded(std::move(decoded), &error), error, why);
}

}  // namespace glyph
