#pragma once
// A Dib written out at a chosen depth: the packed form (header, colour table, rows) that
// bitmap files and icon images share, and whole bitmap files.
//
// The bytes are those of the platform's pixel read at that depth (see dib_convert.h): at the
// picture's own depth and plain layout every pixel and palette entry is kept; at another
// depth the pixels are converted. The header is the one that read leaves: biSize 40, the
// picture's width and height, planes 1, the depth, BI_RGB, biSizeImage for the rows written,
// biClrUsed 2^depth up to 8 bits (0 above), and 0 in the resolution and important-colour
// fields. The colour table has 2^depth entries up to 8 bits, 0 where the picture needs fewer,
// and every entry's fourth byte is 0.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "formats/bytes/result.h"
#include "formats/images/dib.h"

namespace glyph {

inline constexpr uint32_t kBitmapFileHeaderSize = 14;
inline constexpr uint16_t kBitmapFileType = 0x4D42;  // "BM"

// The depth a picture is written at: wanted when a Dib may have it, otherwise own (a
// hostile entry may record 3 or 999 bits).
uint16_t outputDepth(uint16_t wanted, uint16_t own);
// Colour table entries at a depth: 2^depth up to 8 bits, none above.
uint32_t paletteEntriesAt(uint16_t depth);
// Bytes of rows rows of depth * width bits, each padded to 4 bytes; nullopt when that would
// pass the colour limit the readers share (so every picture that loads can be saved).
std::optional<uint32_t> rowsSize(uint16_t depth, uint32_t width, uint32_t rows);

// Where the parts of a packed Dib lie, worked out before anything is allocated.
struct PackedDibLayout {
  uint32_t width = 0;
  uint32_t height = 0;  // rows written
  uint16_t bitCount = 0;
  uint32_t paletteEntries = 0;
  uint32_t rowsSize = 0;

  // The header and its colour table: 40 + 4 * paletteEntries.
  uint32_t headerSize() const { return kBitmapInfoHeaderSize + 4 * paletteEntries; }
  uint32_t packedSize() const { return headerSize() + rowsSize; }
};

// The layout of source at wantedDepth (see outputDepth). Malformed when source is not a
// readable picture; OverLimit when its rows at that depth would pass the colour limit.
Result<PackedDibLayout> planPackedDib(const Dib& source, uint16_t wantedDepth);

// The header of a packed Dib laid out as layout, with headerHeight as its biHeight (an icon
// image counts its mask rows too).
BitmapInfoHeader packedDibHeader(const PackedDibLayout& layout, uint32_t headerHeight);
// Writes palette.size() (at most layout.paletteEntries) entries with 0 in their fourth byte,
// then zero entries up to layout.paletteEntries.
void storeColourTable(std::span<const RgbQuad> palette, const PackedDibLayout& layout, uint8_t* out);

// Fills out (layout.packedSize() bytes, from planPackedDib of the same source) with the
// header, colour table and rows. OutOfMemory when the conversion's working memory cannot be
// had.
Status writePackedDib(const Dib& source, const PackedDibLayout& layout, uint32_t headerHeight,
                      std::span<uint8_t> out);

// A bitmap file: the 14-byte file header ("BM", file size, 0, 0, offset of the rows) and the
// packed Dib at wantedDepth, its rows bottom-up. Errors as planPackedDib's, and OutOfMemory.
Result<std::vector<uint8_t>> encodeBitmapFile(const Dib& source, uint16_t wantedDepth);

}  // namespace glyph
