/*
 * Converts the 40-byte header between its little-endian bytes and BitmapInfoHeader, one field at a
 * time at fixed offsets, so the result does not depend on the byte order of the machine. Parsing
 * and storing use the same offsets and must change together.
 */
#include "formats/images/bitmap_info_header.h"

namespace glyph {

Result<BitmapInfoHeader> parseBitmapInfoHeader(ByteReader& reader) {
  auto block = reader.bytes(kBitmapInfoHeaderSize);
  if (!block) return Error{ErrorCode::Truncated, "bitmap info header: " + block.error().message};
  const uint8_t* p = block->data();
  BitmapInfoHeader h;
  h.biSize = loadU32le(p);
  // Signed fields are loaded as unsigned and cast, so a height stored as 0xFFFFFFF6 becomes -10,
  // and storeBitmapInfoHeader casts it back to the same bytes.
  h.biWidth = static_cast<int32_t>(loadU32le(p + 4));
  h.biHeight = static_cast<int32_t>(loadU32le(p + 8));
  h.biPlanes = loadU16le(p + 12);
  h.biBitCount = loadU16le(p + 14);
  h.biCompression = loadU32le(p + 16);
  h.biSizeImage = loadU32le(p + 20);
  h.biXPelsPerMeter = static_cast<int32_t>(loadU32le(p + 24));
  h.biYPelsPerMeter = static_cast<int32_t>(loadU32le(p + 28));
  h.biClrUsed = loadU32le(p + 32);
  h.biClrImportant = loadU32le(p + 36);
  return h;
}

void storeBitmapInfoHeader(const BitmapInfoHeader& h, uint8_t* out) {
  storeU32le(out, h.biSize);
  storeU32le(out + 4, static_cast<uint32_t>(h.biWidth));
  storeU32le(out + 8, static_cast<uint32_t>(h.biHeight));
  storeU16le(out + 12, h.biPlanes);
  storeU16le(out + 14, h.biBitCount);
  storeU32le(out + 16, h.biCompression);
  storeU32le(out + 20, h.biSizeImage);
  storeU32le(out + 24, static_cast<uint32_t>(h.biXPelsPerMeter));
  storeU32le(out + 28, static_cast<uint32_t>(h.biYPelsPerMeter));
  storeU32le(out + 32, h.biClrUsed);
  storeU32le(out + 36, h.biClrImportant);
}

}  // namespace glyph
