#pragma once
// What a bitmap header says, in one form for every header version (OS/2 core, OS/2 2.x,
// the 40-byte header and its 52/56-byte extensions, V4, V5), and the one check of it
// against the limits before any pixel buffer is allocated.
#include <cstdint>

#include "formats/bytes/byte_view.h"
#include "formats/images/dib.h"

namespace glyph {

inline constexpr uint32_t kCoreHeaderSize = 12;  // OS/2 1.x: 16-bit sizes, 3-byte palette entries
inline constexpr uint32_t kV4HeaderSize = 108;
inline constexpr uint32_t kV5HeaderSize = 124;

struct DibFormat {
  uint32_t headerSize = 0;
  int32_t width = 0;     // as stored; checkHeader refuses anything outside 1..kMaxImageSide
  uint32_t height = 0;   // number of rows (the magnitude of the stored height)
  bool topDown = false;  // the stored height was negative: first row on top
  uint16_t planes = 0;
  uint16_t bitCount = 0;
  uint32_t compression = 0;
  uint32_t sizeImage = 0;
  uint32_t colorsUsed = 0;
  uint32_t paletteEntrySize = 4;      // 3 for the OS/2 core header
  uint32_t maskBytesAfterHeader = 0;  // bit-field masks stored behind the header (12 or 16)
  ChannelMasks masks;                 // as stored; only for the bit-field compressions
};

// Reads the header at the start of data and, for the bit-field compressions, the masks
// (inside the header or right behind it). Refuses unknown header sizes and data that ends
// inside the header or its masks.
Result<DibFormat> parseDibFormat(ByteView data);

// Palette entries that the header announces: for depths up to 8, biClrUsed capped at 2^n
// (2^n when it is 0); above 8 bits, biClrUsed as stored (a colour table that is skipped).
uint64_t announcedPaletteEntries(const DibFormat& format);

bool isRle(const DibFormat& format);

struct DibPlan {
  uint32_t stride = 0;      // bytes per decoded row, padded to 4
  uint64_t pixelBytes = 0;  // stride * height: the size of the Dib's pixel buffer
};

// The single check before allocation: width and height in 1..kMaxImageSide, planes 0 or 1,
// a depth and compression that belong together, no top-down RLE, sound bit-field masks, a
// pixel buffer within kMaxBufferBytes, and for uncompressed data no more rows than the
// pixelDataBytes that follow can supply.
Result<DibPlan> checkHeader(const DibFormat& format, uint64_t pixelDataBytes);

}  // namespace glyph
