/*
 * Decodes the header of one resource file entry and recognises two kinds of file by their first
 * bytes. parseEntryHeader checks the two sizes and then the whole header against the file, and
 * confines a reader to that header. readIdentifier runs on this reader twice, type before name,
 * since each call leaves it where the next field begins. The fixed fields follow at the next
 * multiple of four.
 */
#include "formats/modules/res_format.h"

#include <array>
#include <string>

#include "formats/bytes/byte_reader.h"
#include "formats/modules/utf16.h"

namespace glyph::res {
namespace {

constexpr std::array<uint8_t, kComparedEmptyEntryBytes> kEmptyEntryStart = {
    0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00};
constexpr uint16_t kNumberMark = 0xFFFF;

// The offset counts from the start of the file, while the readers below count from the start of
// the entry's header.
std::string where(uint64_t at) {
  std::string text = "resource file entry at ";
  text += hexOffset(at);
  text += ": ";
  return text;
}

// A type or a name: 0xFFFF and a number, or UTF-16 units up to a zero unit, all within the
// header (whose reader ends where the header does).
Result<ResourceName> readIdentifier(ByteReader& header, uint64_t at, const char* what) {
  auto first = header.u16le();
  if (!first) return Error{ErrorCode::Malformed, where(at) + "the header ends before its " + what};
  // The mark counts only as the first unit; in the middle of a text, 0xFFFF is an ordinary unit.
  if (*first == kNumberMark) {
    auto number = header.u16le();
    if (!number) return Error{ErrorCode::Malformed, where(at) + "the header ends inside its " + what};
    return ResourceName::Number(*number);
  }
  // The first unit is already consumed, so the text began two bytes back. Two letters from offset
  // 8 end with the reader at 14, giving 14 - 2 - 8 = 4 bytes; a zero first unit gives an empty
  // text.
  const uint64_t textAt = header.position() - 2;
  uint16_t unit = *first;
  while (unit != 0) {
    auto next = header.u16le();
    if (!next) {
      return Error{ErrorCode::Malformed,
                   where(at) + "the text of its " + what + " has no end within the header"};
    }
    unit = *next;
  }
  // A copy goes back for the text, so header itself stays just past the zero unit.
  ByteReader text = header;
  if (!text.seek(textAt))
    return Error{ErrorCode::Malformed, where(at) + "the header ends before its " + what};
  auto units = text.bytes(header.position() - 2 - textAt);
  if (!units) return units.error();
  return ResourceName::Text(utf16leToUtf8(*units));
}

}  // namespace

bool beginsWithEmptyEntry(ByteView file) {
  // The whole empty entry must be present, though only its start is compared.
  if (file.size() < kEmptyEntrySize) return false;
  for (size_t i = 0; i < kEmptyEntryStart.size(); ++i) {
    if (file.data()[i] != kEmptyEntryStart[i]) return false;
  }
  return true;
}

bool beginsAs16BitResourceFile(ByteView file) { return !file.empty() && file.data()[0] == 0xFF; }

Result<EntryHeader> parseEntryHeader(ByteView file, uint64_t at) {
  // Must come before the loads, which read through a raw pointer.
  if (!file.contains(at, kSizeFields)) {
    return Error{ErrorCode::Truncated, where(at) + "the file ends inside the header's sizes"};
  }
  EntryHeader h;
  // dataSize is passed on as read; only the header is checked against the file here.
  h.dataSize = loadU32le(file.data() + at);
  h.headerSize = loadU32le(file.data() + at + 4);
  if (h.headerSize < kSmallestHeader) {
    return Error{ErrorCode::Malformed, where(at) + "header size " + std::to_string(h.headerSize) +
                                           " is smaller than the header's fields"};
  }
  if (!file.contains(at, h.headerSize)) {
    return Error{ErrorCode::Truncated, where(at) + "header size " + std::to_string(h.headerSize) +
                                           " runs past the end of the file"};
  }
  // Offsets within the header from here on: its reader cannot pass its end.
  ByteReader header(file.clamp(at, h.headerSize), kSizeFields);
  auto type = readIdentifier(header, at, "type");
  if (!type) return type.error();
  auto name = readIdentifier(header, at, "name");
  if (!name) return name.error();
  h.type = std::move(*type);
  h.name = std::move(*name);
  // Rounds up to a multiple of four within the header: 18 becomes 20, and 20 stays.
  const uint64_t fixedAt = (header.position() + 3) & ~uint64_t{3};
  // The minimum tested earlier does not allow for long texts, so the end is checked again; surplus
  // header bytes are accepted and ignored.
  if (fixedAt + kFixedFieldsSize > h.headerSize) {
    return Error{ErrorCode::Malformed, where(at) + "header size " + std::to_string(h.headerSize) +
                                           " is smaller than the header's fields"};
  }
  if (!header.seek(fixedAt))
    return Error{ErrorCode::Malformed, where(at) + "the header ends before its fields"};
  // Cannot fail: the 16 bytes were checked to lie within the header.
  h.dataVersion = header.u32le().value();
  h.memoryFlags = header.u16le().value();
  h.languageId = header.u16le().value();
  h.version = header.u32le().value();
  h.characteristics = header.u32le().value();
  return h;
}

}  // namespace glyph::res
