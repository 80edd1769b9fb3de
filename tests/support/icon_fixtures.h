#pragma once
// Small pictures built in code for the icon and pixel-read tests: icon images in
// header-and-pixels form, and bitmaps put straight into the handle table.
#include <cstdint>
#include <vector>

#include "formats/bytes/byte_reader.h"
#include "formats/bytes/checked_math.h"
#include "formats/images/bitmap_info_header.h"
#include "formats/images/dib.h"
#include "support/byte_builder.h"

namespace glyph::test {

// Bytes that look like pixels: the same for the same seed.
inline std::vector<uint8_t> patternBytes(size_t count, uint32_t seed) {
  std::vector<uint8_t> bytes(count);
  uint32_t state = seed * 2654435761u + 12345u;
  for (uint8_t& b : bytes) {
    state = state * 1103515245u + 12345u;
    b = static_cast<uint8_t>(state >> 16);
  }
  return bytes;
}

inline std::vector<RgbQuad> greyRamp(unsigned entries) {
  std::vector<RgbQuad> palette;
  for (unsigned i = 0; i < entries; ++i) {
    const auto v = static_cast<uint8_t>(entries > 1 ? i * 255 / (entries - 1) : 0);
    palette.push_back({v, static_cast<uint8_t>(255 - v), static_cast<uint8_t>(i * 7), 0});
  }
  return palette;
}

struct IconImageFixture {
  int32_t width = 0;
  int32_t height = 0;  // the icon's height; the header stores twice this
  uint16_t bitCount = 0;
  uint32_t compression = 0;
  uint32_t clrUsed = 0;
  std::vector<RgbQuad> palette;  // written as it stands
  std::vector<uint32_t> masks;   // written right behind the header (bit fields)
  std::vector<uint8_t> colour;   // the colour rows as stored
  std::vector<uint8_t> mask;     // the AND rows as stored (may be short or empty)
};

inline std::vector<uint8_t> buildIconImage(const IconImageFixture& fixture) {
  BitmapInfoHeader header;
  header.biWidth = fixture.width;
  header.biHeight = fixture.height * 2;
  header.biPlanes = 1;
  header.biBitCount = fixture.bitCount;
  header.biCompression = fixture.compression;
  header.biClrUsed = fixture.clrUsed;
  std::vector<uint8_t> out(kBitmapInfoHeaderSize);
  storeBitmapInfoHeader(header, out.data());
  for (uint32_t m : fixture.masks) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(m >> (8 * i)));
  }
  for (const RgbQuad& c : fixture.palette) {
    out.insert(out.end(), {c.blue, c.green, c.red, c.reserved});
  }
  out.insert(out.end(), fixture.colour.begin(), fixture.colour.end());
  out.insert(out.end(), fixture.mask.begin(), fixture.mask.end());
  return out;
}

// A complete icon image of the given size and depth with patterned colour and mask rows
// (colour rows padded with 0, as writers store them).
inline IconImageFixture patternedIcon(int32_t width, int32_t height, uint16_t bitCount, uint32_t seed) {
  IconImageFixture fixture;
  fixture.width = width;
  fixture.height = height;
  fixture.bitCount = bitCount;
  if (bitCount <= 8) fixture.palette = greyRamp(1u << bitCount);
  const uint32_t stride = strideOf(bitCount, static_cast<uint32_t>(width));
  fixture.colour = patternBytes(static_cast<size_t>(stride) * static_cast<uint32_t>(height), seed);
  fixture.mask = patternBytes(static_cast<size_t>(strideOf(1, static_cast<uint32_t>(width))) *
                                  static_cast<uint32_t>(height),
                              seed + 1);
  return fixture;
}

// A Dib of the given depth with patterned bits and, up to 8 bits, a full palette.
inline Dib patternedDib(int32_t width, int32_t height, uint16_t bitCount, uint32_t seed) {
  Dib dib;
  dib.width = width;
  dib.height = height;
  dib.bitCount = bitCount;
  if (bitCount <= 8) dib.palette = greyRamp(1u << bitCount);
  const std::vector<uint8_t> bytes =
      patternBytes(static_cast<size_t>(dib.stride()) * static_cast<uint32_t>(height), seed);
  dib.bits.assign(bytes.begin(), bytes.end());
  return dib;
}

}  // namespace glyph::test
