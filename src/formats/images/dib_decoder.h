#pragma once
// The bitmap decoders: bytes in, a Dib out. They touch no files and no handle table.
//
// Both read the headers of 12 (OS/2 core), 16 to 64 (OS/2 2.x, the 40-byte header and its
// 52- and 56-byte extensions), 108 (V4) and 124 (V5) bytes; depths 1, 4, 8, 16, 24 and 32;
// uncompressed, RLE8, RLE4 and bit-field pixels; bottom-up and top-down rows. The Dib keeps
// the form it was made in (see dib.h): rows bottom-up, the palette as stored (it may be
// shorter than 2^n; indices past its end are the reader's to treat as black), bit-field
// masks only when they are not the plain layout, RLE expanded to uncompressed rows.
//
// Refused: JPEG and PNG compression, unknown header sizes or compressions, pictures outside
// 1..16,384 pixels a side or above 256 MiB of pixels, uncompressed pixels that the data does
// not hold in full, a palette that runs past the data, top-down RLE.
// Kept: an RLE stream that ends early; what it never reaches is index 0 (see dib_rle.h).
#include "formats/bytes/byte_view.h"
#include "formats/images/dib.h"

namespace glyph {

// A packed bitmap as a module's bitmap resource stores it: header, masks, palette and
// pixels back to back.
Result<Dib> decodePackedDib(ByteView data);

// A .bmp / .dib file: the 14-byte file header ("BM"), then a packed header and palette, with
// the pixels at the file header's bfOffBits. The file-size and reserved fields are not
// examined; the palette ends where the pixels begin when bfOffBits says it is shorter.
Result<Dib> decodeBitmapFile(ByteView data);

// The bytes a decoded bitmap holds: its pixel rows and its palette.
uint64_t decodedBytes(const Dib& dib);

// What decodePackedDib and decodeBitmapFile would hold for data, worked out from the header
// alone before anything is allocated: never less than decodedBytes of the result. An RLE
// stream counts by the pixels it describes, not by its own length. 0 when the header is
// refused, since then nothing is decoded.
uint64_t packedDibDecodedBytes(ByteView data);
uint64_t bitmapFileDecodedBytes(ByteView data);

}  // namespace glyph
