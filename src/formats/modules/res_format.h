#pragma once
// The entries of a compiled resource file (.res), what resource compilers write before a
// linker puts the resources into a module. The file is a run of entries, each a header and
// the resource's data, each padded to a multiple of 4 bytes. The header:
//
//   DataSize (32), HeaderSize (32), TYPE, NAME, padding to 4 bytes,
//   DataVersion (32), MemoryFlags (16), LanguageId (16), Version (32), Characteristics (32)
//
// where TYPE and NAME are each 0xFFFF and a 16-bit number, or a UTF-16 text ended by a zero
// unit. The first entry is empty (no data, type 0, name 0): it marks the file as one of the
// 32-bit kind, since a 16-bit resource file begins with a type of one 0xFF byte instead.
#include <cstdint>

#include "formats/bytes/byte_view.h"
#include "formats/modules/resource_name.h"

namespace glyph::res {

// The 32 bytes of the empty entry; only its first 16 are compared (sizes, type and name),
// since the version fields behind them carry nothing a reader needs.
inline constexpr uint64_t kEmptyEntrySize = 32;
inline constexpr uint64_t kComparedEmptyEntryBytes = 16;
// Two sizes, a type and a name of one number each, and the fixed fields: no header is smaller,
// so a file of n bytes holds at most n / 32 entries.
inline constexpr uint32_t kSmallestHeader = 32;
inline constexpr uint64_t kFixedFieldsSize = 16;
// The two sizes that open every header.
inline constexpr uint64_t kSizeFields = 8;

// Whether file begins with the empty entry.
bool beginsWithEmptyEntry(ByteView file);
// Whether file begins as a 16-bit resource file does: a numbered type, marked by one 0xFF byte.
bool beginsAs16BitResourceFile(ByteView file);

struct EntryHeader {
  uint32_t dataSize = 0;
  uint32_t headerSize = 0;
  ResourceName type = ResourceName::Number(0);
  ResourceName name = ResourceName::Number(0);
  uint32_t dataVersion = 0;
  uint16_t memoryFlags = 0;
  uint16_t languageId = 0;
  uint32_t version = 0;
  uint32_t characteristics = 0;
};

// The header of the entry at offset at of file, checked against the header's own size and
// the file: refused, naming the entry's offset, when the two sizes do not fit in the file, the
// header size is smaller than its fields or runs past the end, or a text has no zero unit
// within the header. The data it names is checked by the caller.
Result<EntryHeader> parseEntryHeader(ByteView file, uint64_t at);

// Where the entry after one at offset at begins: behind its header and data, rounded up to a
// multiple of 4. Cannot wrap: both sizes are 32-bit.
inline uint64_t nextEntryOffset(uint64_t at, const EntryHeader& header) {
  const uint64_t end = at + uint64_t{header.headerSize} + header.dataSize;
  return (end + 3) & ~uint64_t{3};
}

}  // namespace glyph::res
