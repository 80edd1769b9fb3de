#pragma once
// One icon image as icon resources and icon files store it, decoded into an IconImage.
//
// Header-and-pixels form: a bitmap info header (biSize >= 40) whose height is twice the
// icon's, the colour table (biClrUsed entries, or 2^n when that is 0, for depths up to 8),
// the colour rows, then the 1-bit AND mask; both bottom-up, each row padded to 4 bytes.
// Depths 1, 4, 8, 16, 24 and 32, uncompressed or (16 and 32 bits) as bit fields.
//  - Colour rows that the data cannot supply make the image refused.
//  - Mask rows that are missing (some real files end right after the colour rows) are
//    taken as opaque; a 32-bit image with alpha then gets its mask from alpha 0 instead.
//  - A 1-bit image whose two palette entries are black and white, in either order, is
//    monochrome: no colour bitmap, and a mask of twice the height holding the XOR rows
//    (1 = white) below the AND rows.
//  - A 32-bit image whose alpha bytes are all 0 has no alpha: it is opaque where the mask
//    says so, as icons made before alpha existed expect.
// PNG form (the data begins with the PNG signature): a 32-bit colour bitmap with alpha at
// the size the PNG gives, and a mask set where alpha is 0.
#include "formats/bytes/byte_view.h"
#include "formats/images/dib.h"

namespace glyph {

Result<IconImage> decodeIconImage(ByteView data);

// The bytes a decoded icon holds: colour rows, mask rows and palettes.
uint64_t decodedBytes(const IconImage& icon);

// What decodeIconImage would hold for data, worked out from the header alone (a PNG's from
// its IHDR) before anything is allocated: never less than decodedBytes of the result. 0 when
// the header is refused, since then nothing is decoded.
uint64_t iconImageDecodedBytes(ByteView data);

// True when data begins with the eight bytes of the PNG signature.
bool isPngData(ByteView data);

}  // namespace glyph
