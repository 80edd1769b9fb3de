#pragma once
// Tiny bitmaps built in code for the decoder tests: a packed DIB or a .bmp file from a
// description of its header fields, masks, palette and pixel bytes.
#include <cstdint>
#include <optional>
#include <vector>

#include "win32/win_types.h"
#include "support/byte_builder.h"

namespace glyph::test {

struct DibSpec {
  uint32_t headerSize = 40;  // 12, 16..64, 108 or 124
  int32_t width = 1;
  int32_t height = 1;
  uint16_t planes = 1;
  uint16_t bitCount = 8;
  uint32_t compression = BI_RGB;
  uint32_t sizeImage = 0;
  uint32_t clrUsed = 0;
  // Red, green, blue (and alpha) masks: inside the header when it has room (52 bytes and
  // up), otherwise written right behind it.
  std::vector<uint32_t> masks{};
  std::vector<uint32_t> palette{};  // 0x00RRGGBB; 3 bytes each behind a 12-byte header
  std::vector<uint8_t> pixels{};    // stored rows, exactly as they stand in the data
};

// Header, masks and palette: everything in front of the pixels.
inline std::vector<uint8_t> dibHead(const DibSpec& s) {
  std::vector<uint8_t> out;
  put32(out, s.headerSize);
  if (s.headerSize == 12) {
    put16(out, static_cast<uint32_t>(s.width));
    put16(out, static_cast<uint32_t>(s.height));
    put16(out, s.planes);
    put16(out, s.bitCount);
  } else {
    const uint32_t fields[] = {static_cast<uint32_t>(s.width),
                               static_cast<uint32_t>(s.height),
                               s.planes | (uint32_t{s.bitCount} << 16),
                               s.compression,
                               s.sizeImage,
                               2835,
                               2835,
                               s.clrUsed,
                               0};
    for (uint32_t f : fields) {
      if (out.size() + 4 <= s.headerSize) put32(out, f);
    }
    size_t mask = 0;
    while (out.size() + 4 <= s.headerSize && out.size() >= 40 && mask < s.masks.size())
      put32(out, s.masks[mask++]);
    out.resize(s.headerSize, 0);
    for (; mask < s.masks.size(); ++mask) put32(out, s.masks[mask]);
  }
  for (uint32_t colour : s.palette) {
    out.push_back(static_cast<uint8_t>(colour));
    out.push_back(static_cast<uint8_t>(colour >> 8));
    out.push_back(static_cast<uint8_t>(colour >> 16));
    if (s.headerSize != 12) out.push_back(0);
  }
  return out;
}

// Header, masks, palette and pixels back to back, as a module's bitmap resource holds them.
inline std::vector<uint8_t> packedDib(const DibSpec& s) {
  std::vector<uint8_t> out = dibHead(s);
  out.insert(out.end(), s.pixels.begin(), s.pixels.end());
  return out;
}

// A .bmp file; offBits defaults to the first byte behind the palette.
inline std::vector<uint8_t> bitmapFile(const DibSpec& s, std::optional<uint32_t> offBits = {}) {
  const std::vector<uint8_t> head = dibHead(s);
  std::vector<uint8_t> out;
  putBitmapFileHeader(out, static_cast<uint32_t>(14 + head.size() + s.pixels.size()),
                      offBits.value_or(static_cast<uint32_t>(14 + head.size())));
  out.insert(out.end(), head.begin(), head.end());
  out.insert(out.end(), s.pixels.begin(), s.pixels.end());
  return out;
}

}  // namespace glyph::test
