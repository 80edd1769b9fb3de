/*
 * Converts icon directories and their entries between structs and little-endian bytes, one field
 * at a time at fixed offsets, so the store functions must mirror the parse functions.
 */
#include "formats/images/icon_file_format.h"

namespace glyph {

// Fails only on too few bytes; type and count come back unchecked. Bytes 00 00 01 00 02 00 give
// type 1, count 2.
Result<ICONDIR> parseIconDir(ByteReader& reader) {
  auto block = reader.bytes(kIconDirSize);
  if (!block) return Error{ErrorCode::Truncated, "icon directory: " + block.error().message};
  const uint8_t* p = block->data();
  return ICONDIR{loadU16le(p), loadU16le(p + 2), loadU16le(p + 4)};
}

Result<ICONDIRENTRY> parseIconDirEntry(ByteReader& reader) {
  auto block = reader.bytes(kIconDirEntrySize);
  if (!block) return Error{ErrorCode::Truncated, "icon directory entry: " + block.error().message};
  const uint8_t* p = block->data();
  ICONDIRENTRY e;
  // Sides stay as stored: a 0 becomes 256 only through iconEntrySide.
  e.bWidth = p[0];
  e.bHeight = p[1];
  e.bColorCount = p[2];
  e.bReserved = p[3];
  e.wPlanes = loadU16le(p + 4);
  e.wBitCount = loadU16le(p + 6);
  e.dwBytesInRes = loadU32le(p + 8);
  e.dwImageOffset = loadU32le(p + 12);
  return e;
}

void storeIconDir(const ICONDIR& dir, uint8_t* out) {
  storeU16le(out, dir.idReserved);
  storeU16le(out + 2, dir.idType);
  storeU16le(out + 4, dir.idCount);
}

void storeIconDirEntry(const ICONDIRENTRY& e, uint8_t* out) {
  out[0] = e.bWidth;
  out[1] = e.bHeight;
  out[2] = e.bColorCount;
  out[3] = e.bReserved;
  storeU16le(out + 4, e.wPlanes);
  storeU16le(out + 6, e.wBitCount);
  storeU32le(out + 8, e.dwBytesInRes);
  // With one image the offset is 6 + 16 = 22, stored as 16 00 00 00.
  storeU32le(out + 12, e.dwImageOffset);
}

}  // namespace glyph
