/*
 * Reads three or four consecutive little-endian masks after one bounds check on the whole block,
 * so the loads from p need no checks of their own.
 */
#include "formats/images/bit_field_masks.h"

#include "formats/bytes/byte_reader.h"

namespace glyph {

Result<ChannelMasks> readBitFieldMasks(ByteView data, uint64_t offset, bool withAlpha) {
  auto block = data.subview(offset, withAlpha ? 16 : 12, "bit-field masks");
  if (!block) return Error{ErrorCode::Truncated, block.error().message};
  const uint8_t* p = block->data();
  return ChannelMasks{loadU32le(p), loadU32le(p + 4), loadU32le(p + 8), withAlpha ? loadU32le(p + 12) : 0};
}

}  // namespace glyph
