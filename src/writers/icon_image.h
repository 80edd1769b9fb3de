#pragma once
// One image of an icon file, read back from an icon handle: the header and palette, the
// colour rows and the mask rows, laid out before anything is fetched.
#include <cstdint>
#include <span>

#include "model/dib_header.h"
#include "formats/images/icon_file_format.h"
#include "writers/pixel_reads.h"

namespace glyph {

struct IconImageLayout {
  uint32_t width = 0;   // of the colour image
  uint32_t height = 0;  // of the colour image, not doubled
  uint16_t bitCount = 0;
  uint32_t headerSize = 0;  // 40 + 4n
  uint32_t colourSize = 0;
  uint32_t maskSize = 0;
  bool monochrome = false;

  // Bytes of the whole image block: header, palette, colour rows, mask rows.
  uint32_t ImageSize() const { return headerSize + colourSize + maskSize; }
};

enum class IconPlan : uint8_t { Planned, Unreadable, TooLarge };

// Queries the icon's colour image (for a monochrome icon, its double-height mask) into a
// fresh header and prepares it for output at bitCount bits: compression 0, 2^bitCount
// palette entries up to 8 bits. A monochrome icon always becomes a 1-bit image. Unreadable
// when the images cannot be read or do not agree in size; TooLarge when its colour rows
// would exceed what a reader accepts.
IconPlan PlanIconImage(HDC dc, const IconBitmaps& bitmaps, uint16_t bitCount, DibHeader& header,
                       IconImageLayout& layout);

// Fetches the colour rows and then the mask rows into pixels (colourSize + maskSize bytes);
// the palette is filled in and biHeight is doubled, so that header packs as the image's
// own. A monochrome icon gives its XOR rows as colour rows (palette black, white) and its
// AND rows as the mask.
bool FetchIconImage(HDC dc, const IconBitmaps& bitmaps, DibHeader& header,
                    const IconImageLayout& layout, std::span<uint8_t> pixels);

// The directory entry of an image laid out as layout, whose data starts at imageOffset.
ICONDIRENTRY IconDirEntryFor(const IconImageLayout& layout, uint32_t imageOffset);
// The directory entry of a width x height image stored as bytes of PNG: 32 bits, as the
// PNG holds full colour and alpha.
ICONDIRENTRY PngIconDirEntry(uint32_t width, uint32_t height, uint32_t bytes, uint32_t imageOffset);

// Packs header and palette into out (header.PackedSize() bytes) and gives the block back.
bool StorePackedHeader(DibHeader& header, std::span<uint8_t> out);

}  // namespace glyph
