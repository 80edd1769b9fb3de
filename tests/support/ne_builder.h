#pragma once
// Minimal 16-bit NE modules built in memory: a DOS header, an NE header, a resource table
// laid out the way 16-bit resource compilers do it (alignment shift, one type record per
// type followed by its name records, type 0, then the text names), the resident-name table,
// and the resources' bytes, each at a multiple of the alignment. The layout tells where
// each part landed, so a test can break exactly one field with put16/put32.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "support/byte_builder.h"

namespace glyph::test {

// A resource type or name: a number (stored with the high bit set) or a text (stored as a
// length-prefixed string in the table).
using NeName = std::variant<uint16_t, std::string>;

struct NeResource {
  NeName type;
  NeName name;
  std::vector<uint8_t> data;
};

struct NeOptions {
  uint16_t alignShift = 4;  // resources at multiples of 16 bytes
  // Write the last resource's padding to the alignment; without it the file ends where the
  // last resource's own bytes do, as some linkers leave it.
  bool padLastResource = true;
};

// File offsets of every part.
struct NeLayout {
  size_t neHeader = 0;              // the "NE" signature (the value of e_lfanew)
  size_t resourceTable = 0;         // the alignment shift; text-name offsets count from here
  size_t terminator = 0;            // the closing type id 0
  size_t residentNames = 0;         // the table that follows the resource table
  std::vector<size_t> typeRecords;  // one per distinct type, in order of appearance
  std::vector<size_t> nameRecords;  // one per resource as given
  std::vector<size_t> nameStrings;  // one per resource: its name's string, or 0
  std::vector<size_t> payloads;     // one per resource as given
};

// Resources keep the order given within their type; types come in order of first appearance.
std::vector<uint8_t> buildNe(const std::vector<NeResource>& resources, const NeOptions& options = {},
                             NeLayout* layout = nullptr);

// Field offsets within the structures, for tests that break one.
namespace ne_field {
inline constexpr size_t kRsrcTab = 0x24;  // NE header: resource table offset
inline constexpr size_t kResTab = 0x26;   // NE header: resident-name table offset
inline constexpr size_t kTypeCount = 2;   // type record: rtResourceCount
inline constexpr size_t kNameOffset = 0;  // name record: rnOffset
inline constexpr size_t kNameLength = 2;  // name record: rnLength
inline constexpr size_t kNameId = 6;      // name record: rnID
}  // namespace ne_field

}  // namespace glyph::test
