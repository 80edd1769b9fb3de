#pragma once
// BITMAPINFOHEADER, the 40-byte header in front of every device-independent bitmap.
#include <cstdint>

#include "formats/bytes/byte_reader.h"

namespace glyph {

struct BitmapInfoHeader {
  uint32_t biSize = 40;
  int32_t biWidth = 0;
  int32_t biHeight = 0;
  uint16_t biPlanes = 0;
  uint16_t biBitCount = 0;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};
inline constexpr uint32_t kBitmapInfoHeaderSize = 40;
static_assert(sizeof(BitmapInfoHeader) == kBitmapInfoHeaderSize);

// Reads the 40 bytes as they stand (biSize is not examined).
Result<BitmapInfoHeader> parseBitmapInfoHeader(ByteReader& reader);
// Writes the 40 bytes to out, which must have room for them.
void storeBitmapInfoHeader(const BitmapInfoHeader& header, uint8_t* out);

struct RgbQuad {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
  uint8_t reserved = 0;
  friend bool operator==(const RgbQuad&, const RgbQuad&) = default;
};

// The colour-table entry at p, blue, green, red (and reserved, when keepReserved), from
// bytes the caller has already checked.
inline RgbQuad loadRgbQuad(const uint8_t* p, bool keepReserved = true) {
  return RgbQuad{p[0], p[1], p[2], keepReserved ? p[3] : uint8_t{0}};
}
static_assert(sizeof(RgbQuad) == 4);

}  // namespace glyph
