#pragma once
// The fixed parts of an animated cursor file: a RIFF file of form ACON. Chunks are a
// four-character id, a 32-bit size and that many bytes, padded to an even length; a LIST
// chunk holds a four-character list type and chunks of its own.
//
//   RIFF 'ACON'
//     LIST 'INFO' { INAM (title), IART (author) }   optional
//     anih          the 36-byte ANIHEADER
//     rate          optional: nSteps display rates in jiffies (1/60 s)
//     seq           optional: nSteps frame indices
//     LIST 'fram' { icon, icon, ... }   each a whole icon or cursor file
#include <cstdint>

#include "formats/bytes/byte_reader.h"

namespace glyph {

// A four-character chunk id as it reads in little-endian order from the file.
constexpr uint32_t fourCc(const char (&id)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(id[0])) |
         (static_cast<uint32_t>(static_cast<uint8_t>(id[1])) << 8) |
         (static_cast<uint32_t>(static_cast<uint8_t>(id[2])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(id[3])) << 24);
}

inline constexpr uint32_t kRiffId = fourCc("RIFF");
inline constexpr uint32_t kListId = fourCc("LIST");
inline constexpr uint32_t kAconForm = fourCc("ACON");
inline constexpr uint32_t kAniHeaderId = fourCc("anih");
inline constexpr uint32_t kAniRateId = fourCc("rate");
inline constexpr uint32_t kAniSequenceId = fourCc("seq ");
inline constexpr uint32_t kFrameListType = fourCc("fram");
inline constexpr uint32_t kAniFrameId = fourCc("icon");
inline constexpr uint32_t kInfoListType = fourCc("INFO");
inline constexpr uint32_t kInfoTitleId = fourCc("INAM");
inline constexpr uint32_t kInfoAuthorId = fourCc("IART");

// Chunk id and size; a LIST or RIFF chunk adds its 4-byte type.
inline constexpr uint32_t kChunkHeaderSize = 8;
inline constexpr uint32_t kListHeaderSize = 12;
inline constexpr uint32_t kAniHeaderSize = 36;

// bfAttributes: the frames are icon or cursor files (otherwise raw bitmaps), and a seq
// chunk gives the order of the steps (otherwise step i shows frame i).
inline constexpr uint32_t kAniFlagIcon = 1;
inline constexpr uint32_t kAniFlagSequence = 2;

// At most this many frames and steps in one file, read or written: an icon directory counts
// no more images either, and no real animation comes near it.
inline constexpr uint32_t kMaxAniFrames = UINT16_MAX;
inline constexpr uint32_t kMaxAniSteps = UINT16_MAX;

struct ANIHEADER {
  uint32_t cbSize = kAniHeaderSize;
  uint32_t nFrames = 0;
  uint32_t nSteps = 0;
  uint32_t iWidth = 0;  // 0 when the frames give their own sizes
  uint32_t iHeight = 0;
  uint32_t iBitCount = 0;
  uint32_t nPlanes = 0;
  uint32_t iDispRate = 0;  // jiffies per step, where no rate chunk says otherwise
  uint32_t bfAttributes = 0;

  bool operator==(const ANIHEADER&) const = default;
};
static_assert(sizeof(ANIHEADER) == kAniHeaderSize);

struct RiffChunkHeader {
  uint32_t id = 0;
  uint32_t size = 0;  // of the data, without the pad byte
};

Result<ANIHEADER> parseAniHeader(ByteReader& reader);
Result<RiffChunkHeader> parseRiffChunkHeader(ByteReader& reader);
// out must have room for kAniHeaderSize / kChunkHeaderSize bytes.
void storeAniHeader(const ANIHEADER& header, uint8_t* out);
void storeRiffChunkHeader(const RiffChunkHeader& header, uint8_t* out);

// A frame's bytes begin as an icon file's (type 1) or a cursor file's (type 2) directory, with
// reserved field 0 and one image or more; the images themselves are the icon reader's to check.
bool isIconOrCursorDirectory(ByteView bytes);

// A chunk id for messages: its four characters, or hex when they are not printable.
std::string fourCcText(uint32_t id);

}  // namespace glyph
