/*
 * Converts the fixed-size parts of an animated cursor between file bytes and structs, one
 * little-endian field at a time, and holds the directory check and the id text that decoder and
 * encoder use. Parsing takes its bytes from the reader; storing leaves the caller's pointer for
 * the caller to advance.
 */
#include "formats/images/ani_format.h"

#include <cstdio>
#include <string>

#include "formats/images/icon_file_format.h"

namespace glyph {

Result<ANIHEADER> parseAniHeader(ByteReader& reader) {
  auto block = reader.bytes(kAniHeaderSize);
  if (!block) return Error{ErrorCode::Truncated, "anih chunk: " + block.error().message};
  const uint8_t* p = block->data();
  ANIHEADER h;
  h.cbSize = loadU32le(p);
  h.nFrames = loadU32le(p + 4);
  h.nSteps = loadU32le(p + 8);
  h.iWidth = loadU32le(p + 12);
  h.iHeight = loadU32le(p + 16);
  h.iBitCount = loadU32le(p + 20);
  h.nPlanes = loadU32le(p + 24);
  h.iDispRate = loadU32le(p + 28);
  h.bfAttributes = loadU32le(p + 32);
  return h;
}

Result<RiffChunkHeader> parseRiffChunkHeader(ByteReader& reader) {
  auto block = reader.bytes(kChunkHeaderSize);
  if (!block) return Error{ErrorCode::Truncated, "chunk header: " + block.error().message};
  return RiffChunkHeader{loadU32le(block->data()), loadU32le(block->data() + 4)};
}

void storeAniHeader(const ANIHEADER& h, uint8_t* out) {
  // The order here is the file layout and must match the offsets in parseAniHeader: iDispRate, the
  // eighth field, lands at byte 28.
  const uint32_t fields[] = {h.cbSize,    h.nFrames, h.nSteps,    h.iWidth,      h.iHeight,
                             h.iBitCount, h.nPlanes, h.iDispRate, h.bfAttributes};
  for (uint32_t field : fields) {
    storeU32le(out, field);
    out += 4;
  }
}

void storeRiffChunkHeader(const RiffChunkHeader& header, uint8_t* out) {
  storeU32le(out, header.id);
  storeU32le(out + 4, header.size);
}

bool isIconOrCursorDirectory(ByteView bytes) {
  constexpr uint16_t kCursorDirectoryType = 2;
  ByteReader reader(bytes);
  auto dir = parseIconDir(reader);
  // Data too short for a directory fails the parse and gives false, not an error.
  return dir && dir->idReserved == 0 && (dir->idType == kIconType || dir->idType == kCursorDirectoryType) &&
         dir->idCount > 0;
}

std::string fourCcText(uint32_t id) {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    // The lowest byte is the first character in the file.
    const auto c = static_cast<char>(id >> (8 * i));
    // One unprintable byte turns the whole id into hex; the space in 'seq ' is allowed.
    if (c < 0x20 || c > 0x7E) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%08X", id);
      return hex;
    }
    text += c;
  }
  std::string quoted = "'";
  quoted += text;
  quoted += '\'';
  return quoted;
}

}  // namespace glyph
