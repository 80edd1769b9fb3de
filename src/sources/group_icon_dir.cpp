/*
 * Reads the directory of an icon group resource: a 6-byte header whose last two bytes are the
 * entry count, then the entries. The count is only a claim, so parsing stops at the first entry
 * that is not wholly there and keeps those before it.
 */
#include "sources/group_icon_dir.h"

#include <algorithm>

namespace glyph {

Result<GRPICONDIRENTRY> parseGroupIconDirEntry(ByteReader& reader) {
  // Checked for the whole entry at once, so the value() calls below cannot fail and a cut entry
  // leaves the reader where it was.
  if (reader.remaining() < sizeof(GRPICONDIRENTRY)) {
    return Error{ErrorCode::Truncated,
                 "icon group entry at " + hexOffset(reader.position()) + " runs past end of resource"};
  }
  GRPICONDIRENTRY entry{};
  entry.bWidth = reader.u8().value();
  entry.bHeight = reader.u8().value();
  entry.bColorCount = reader.u8().value();
  entry.bReserved = reader.u8().value();
  entry.wPlanes = reader.u16le().value();
  entry.wBitCount = reader.u16le().value();
  entry.dwBytesInRes = reader.u32le().value();
  entry.nId = reader.u16le().value();
  return entry;
}

// The count as stated, not compared with the resource's length; 0 when the count itself is cut
// off.
uint16_t claimedGroupIconEntries(ByteView resource) {
  ByteReader reader(resource, 4);  // behind idReserved and idType, which are not examined
  const Result<uint16_t> count = reader.u16le();
  return count ? *count : 0;
}

std::vector<GRPICONDIRENTRY> parseGroupIconDir(ByteView resource, uint64_t maxEntries) {
  std::vector<GRPICONDIRENTRY> entries;
  ByteReader reader(resource);
  if (!reader.skip(4)) return entries;  // idReserved, idType: not examined
  const Result<uint16_t> count = reader.u16le();
  if (!count) return entries;
  const uint64_t wanted = std::min<uint64_t>(*count, maxEntries);
  const uint64_t complete = reader.remaining() / sizeof(GRPICONDIRENTRY);
  // Reserves for entries that can exist: a claim of 1000 with 28 bytes left reserves 2 at 14 bytes
  // each.
  entries.reserve(static_cast<size_t>(std::min(wanted, complete)));
  for (uint64_t i = 0; i < wanted; ++i) {
    Result<GRPICONDIRENTRY> entry = parseGroupIconDirEntry(reader);
    if (!entry) break;
    entries.push_back(*entry);
  }
  return entries;
}

}  // namespace glyph
