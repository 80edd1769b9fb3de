#pragma once
// PNG icon images through libpng. Every colour type, bit depth, palette, transparency chunk
// and interlacing comes out as an icon: one 32-bit bitmap with alpha (blue, green, red,
// alpha; rows bottom-up) and a 1-bit mask of the same size that is set where alpha is 0.
// Both are decoded once, straight into their final buffers; each row gets its mask bits
// while it is still in cache. The header is checked against the limits (16,384 pixels per
// side, 256 MiB, and no more pixels than the compressed data can hold) before anything is
// allocated.
#include "formats/bytes/byte_view.h"
#include "formats/images/dib.h"

namespace glyph {

Result<IconImage> decodePng(ByteView data);

}  // namespace glyph
