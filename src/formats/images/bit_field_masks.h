#pragma once
// The bit-field masks of a bitmap header, shared by the bitmap and the icon-image readers:
// each finds where its header puts them, and checks them in its own way.
#include <cstdint>

#include "formats/bytes/byte_view.h"
#include "formats/images/dib.h"

namespace glyph {

// Red, green and blue, then alpha when withAlpha (otherwise 0), as 32-bit values from offset
// on. Truncated, naming the "bit-field masks", when data ends before the last of them.
Result<ChannelMasks> readBitFieldMasks(ByteView data, uint64_t offset, bool withAlpha);

}  // namespace glyph
