#pragma once
// The icon-group resource (RT_GROUP_ICON): a 6-byte directory and 14-byte entries, each
// naming the RT_ICON resource that holds one image. Parsed field by field, never overlaid.
#include <cstdint>
#include <vector>

#include "formats/bytes/byte_reader.h"

namespace glyph {

#pragma pack(push, 2)
struct GRPICONDIRENTRY {
  uint8_t bWidth;   // 0 means 256
  uint8_t bHeight;  // 0 means 256
  uint8_t bColorCount;
  uint8_t bReserved;
  uint16_t wPlanes;
  uint16_t wBitCount;
  uint32_t dwBytesInRes;
  uint16_t nId;  // number of the RT_ICON resource
};
#pragma pack(pop)
static_assert(sizeof(GRPICONDIRENTRY) == 14);


// The entries of a group resource, at most maxEntries of them. A resource shorter than its
// entry count promises holds only its complete entries; one too short for the 6-byte
// directory holds none.
std::vector<GRPICONDIRENTRY> parseGroupIconDir(ByteView resource, uint64_t maxEntries = UINT64_MAX);
// The entry count the directory claims (0 when the resource is too short for it).
uint16_t claimedGroupIconEntries(ByteView resource);
Result<GRPICONDIRENTRY> parseGroupIconDirEntry(ByteReader& reader);

}  // namespace glyph
