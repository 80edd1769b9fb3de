#pragma once
// Minimal PE modules built in memory, for boundary and hostile-input tests: one .rsrc
// section holding a resource tree laid out the way resource compilers do it (directories,
// then data entries, then name strings, then the data). The layout tells where each part
// landed, so a test can break exactly one field with put16/put32.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "support/byte_builder.h"

namespace glyph::test {

// A resource type or name: a number, or a text in UTF-16 code units (any units, paired or not).
using PeName = std::variant<uint16_t, std::u16string>;

struct PeResource {
  PeName type;
  PeName name;
  uint16_t language = 0;
  std::vector<uint8_t> data;
};

struct PeOptions {
  bool is64 = false;
  uint16_t machine = 0;          // 0: i386 for PE32, x86-64 for PE32+
  uint32_t sectionRva = 0x1000;  // virtual address of .rsrc
  uint32_t resourceSize = ~0u;   // size in the data directory; ~0u: the tree's real size
  uint32_t numberOfRvaAndSizes = 16;
  // Put the resources' bytes in a section of their own (".rdata", after .rsrc), as some
  // linkers do; the data entries then point into that section.
  bool payloadsInOwnSection = false;
  // SizeOfOptionalHeader when it is not the header's own size: the section table then stands
  // where this puts it, written over the optional header's later fields.
  std::optional<uint16_t> sizeOfOptionalHeader;
};

// File offsets of every part, in the order the parts were written.
struct PeLayout {
  size_t peHeader = 0;    // the "PE\0\0" signature (the value of e_lfanew)
  size_t fileHeader = 0;  // COFF header
  size_t optionalHeader = 0;
  size_t resourceDirectoryEntry = 0;  // entry 2 of the data directory
  size_t sectionTable = 0;            // 40 bytes per section: .rsrc, then .rdata if asked for
  uint32_t payloadSectionRva = 0;     // where the data lives when it has a section of its own
  size_t resourceBase = 0;            // the root directory: tree offsets count from here
  uint32_t resourceRva = 0;
  size_t root = 0;
  std::vector<size_t> typeDirectories;      // one per distinct type, in order of appearance
  std::vector<size_t> languageDirectories;  // one per distinct (type, name), in order of appearance
  std::vector<size_t> dataEntries;          // one per resource as given
  std::vector<size_t> nameStrings;          // one per resource: its name's string, or 0
  std::vector<size_t> payloads;             // one per resource as given
};

// Resources keep the order given: types in order of first appearance, names within a type
// likewise, languages as listed. The file ends exactly where the last payload ends.
std::vector<uint8_t> buildPe(const std::vector<PeResource>& resources, const PeOptions& options = {},
                             PeLayout* layout = nullptr);

// Offset of a file position within the resource tree (what directory entries store).
inline uint32_t treeOffset(const PeLayout& layout, size_t fileOffset) {
  return static_cast<uint32_t>(fileOffset - layout.resourceBase);
}

}  // namespace glyph::test
