#pragma once
// The fixed parts of an icon file: the 6-byte directory and the 16-byte entries.
#include <cstdint>

#include "formats/bytes/byte_reader.h"

namespace glyph {

inline constexpr uint32_t kIconDirSize = 6;
inline constexpr uint32_t kIconDirEntrySize = 16;
inline constexpr uint16_t kIconType = 1;
inline constexpr uint16_t kCursorType = 2;  // entries hold the hotspot in wPlanes and wBitCount

struct ICONDIR {
  uint16_t idReserved = 0;
  uint16_t idType = kIconType;
  uint16_t idCount = 0;
};

struct ICONDIRENTRY {
  uint8_t bWidth = 0;  // 256 is stored as 0
  uint8_t bHeight = 0;
  uint8_t bColorCount = 0;
  uint8_t bReserved = 0;
  uint16_t wPlanes = 0;
  uint16_t wBitCount = 0;
  uint32_t dwBytesInRes = 0;
  uint32_t dwImageOffset = 0;
};
static_assert(sizeof(ICONDIRENTRY) == kIconDirEntrySize);

// Icon directories (of files and of group resources alike) store a side of 256 as 0.
inline uint16_t iconEntrySide(uint8_t stored) { return stored == 0 ? 256 : stored; }

Result<ICONDIR> parseIconDir(ByteReader& reader);
Result<ICONDIRENTRY> parseIconDirEntry(ByteReader& reader);
// out must have room for kIconDirSize / kIconDirEntrySize bytes.
void storeIconDir(const ICONDIR& dir, uint8_t* out);
void storeIconDirEntry(const ICONDIRENTRY& entry, uint8_t* out);

}  // namespace glyph
