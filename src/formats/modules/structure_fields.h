#pragma once
// How the module readers read one on-disk structure: its whole size is taken in one checked
// step, then its fields are handed out in file order; no field read after that step can fail.
#include <cstdint>

#include "formats/bytes/byte_reader.h"

namespace glyph {

class StructureFields {
 public:
  explicit StructureFields(ByteView region) : reader_(region) {}
  uint8_t u8() { return reader_.u8().value(); }
  uint16_t u16() { return reader_.u16le().value(); }
  uint32_t u32() { return reader_.u32le().value(); }

 private:
  ByteReader reader_;
};

// The next size bytes of reader as the fields of the structure named what; Truncated, naming
// it and its offset, when they run past the end of the data.
Result<StructureFields> takeFields(ByteReader& reader, uint64_t size, const char* what);

}  // namespace glyph
