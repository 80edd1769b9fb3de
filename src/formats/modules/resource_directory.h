#pragma once
// Lookups in a module's resource directory: one table, one entry by index, one name string,
// one data entry, one payload. Each checks its own bytes; the walk over the three levels
// (resource_table.cpp) decides what to visit and when to stop.
#include <cstdint>
#include <string>

#include "formats/bytes/byte_view.h"
#include "formats/modules/pe_format.h"
#include "formats/modules/pe_image.h"

namespace glyph {

// A directory of the tree: its header and the entries behind it, all inside the region.
struct ResourceDirectoryTable {
  uint32_t offset = 0;      // from the start of the resource directory
  uint32_t entryCount = 0;  // named and numbered entries together
  ByteView entries;         // entryCount * 8 bytes
};

// region: the bytes from the root directory to the end of the section that holds it.
Result<ResourceDirectoryTable> readDirectoryTable(ByteView region, uint32_t offset);
Result<pe::IMAGE_RESOURCE_DIRECTORY_ENTRY> readDirectoryEntry(const ResourceDirectoryTable& table,
                                                              uint32_t index);
// A name string (a count of UTF-16 units, then the units), as UTF-8. unitCount, when given,
// receives the stored count so the caller can weigh the string's bytes.
Result<std::string> readNameString(ByteView region, uint32_t offset, uint32_t* unitCount = nullptr);
Result<pe::IMAGE_RESOURCE_DATA_ENTRY> readDataEntry(ByteView region, uint32_t offset);
// The resource's bytes: the data entry gives an RVA, which may lie in any section.
Result<ByteView> readPayload(const PeImage& image, const pe::IMAGE_RESOURCE_DATA_ENTRY& entry);

}  // namespace glyph
