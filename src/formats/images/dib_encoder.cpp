/*
 * Writes a Dib as a packed bitmap or as a whole bitmap file. planPackedDib checks the source and
 * fixes depth, palette length and row bytes; the caller provides a buffer of exactly that size,
 * and writePackedDib fills it with header, colour table and rows. encodeBitmapFile does these
 * steps in order and puts the file header in front.
 */
#include "formats/images/dib_encoder.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>
#include <string>

#include "formats/bytes/byte_reader.h"
#include "formats/bytes/checked_alloc.h"
#include "formats/bytes/checked_math.h"
#include "formats/bytes/limits.h"
#include "formats/images/dib_compression.h"
#include "formats/images/dib_convert.h"

namespace glyph {

// An unsupported depth, such as 0, means the picture keeps its own.
uint16_t outputDepth(uint16_t wanted, uint16_t own) { return isSupportedDepth(wanted) ? wanted : own; }

uint32_t paletteEntriesAt(uint16_t depth) { return depth <= 8 ? (1u << depth) : 0; }

std::optional<uint32_t> rowsSize(uint16_t depth, uint32_t width, uint32_t rows) {
  auto stride = checkedStride(depth, width);
  if (!stride) return std::nullopt;
  auto size = checkedMul<uint64_t>(*stride, rows);
  // The limit also keeps the cast to 32 bits below from losing anything.
  if (!size || *size > limits::kMaxColourBytes) return std::nullopt;
  return static_cast<uint32_t>(*size);
}

Result<PackedDibLayout> planPackedDib(const Dib& source, uint16_t wantedDepth) {
  if (!isWellFormed(source)) return Error{ErrorCode::Malformed, "bitmap: not a readable picture"};
  PackedDibLayout layout;
  layout.width = static_cast<uint32_t>(source.width);
  layout.height = static_cast<uint32_t>(source.height);
  layout.bitCount = outputDepth(wantedDepth, source.bitCount);
  layout.paletteEntries = paletteEntriesAt(layout.bitCount);
  auto rows = rowsSize(layout.bitCount, layout.width, layout.height);
  if (!rows) {
    return Error{ErrorCode::OverLimit, "bitmap: rows of " + std::to_string(layout.width) + " x " +
                                           std::to_string(layout.height) + " pixels at " +
                                           std::to_string(layout.bitCount) + " bits pass the limit"};
  }
  layout.rowsSize = *rows;
  return layout;
}

// headerHeight may differ from the layout's height, as in icon images, whose header height covers
// both colour and mask rows. biSizeImage still counts the layout's rows only.
BitmapInfoHeader packedDibHeader(const PackedDibLayout& layout, uint32_t headerHeight) {
  BitmapInfoHeader header;
  header.biWidth = static_cast<int32_t>(layout.width);
  header.biHeight = static_cast<int32_t>(headerHeight);
  header.biPlanes = 1;
  header.biBitCount = layout.bitCount;
  header.biCompression = BI_RGB;
  header.biSizeImage = layout.rowsSize;
  header.biClrUsed = layout.paletteEntries;
  return header;
}

void storeColourTable(std::span<const RgbQuad> palette, const PackedDibLayout& layout, uint8_t* out) {
  const size_t kept = std::min<size_t>(palette.size(), layout.paletteEntries);
  for (size_t i = 0; i < kept; ++i, out += 4) {
    out[0] = palette[i].blue;
    out[1] = palette[i].green;
    out[2] = palette[i].red;
    out[3] = 0;  // written files carry 0 here, whatever the source held
  }
  // out now points behind the kept entries. The table is always written at full length, matching
  // biClrUsed: 5 colours at depth 4 leave 11 entries, or 44 bytes, to clear.
  std::memset(out, 0, 4 * (layout.paletteEntries - kept));
}

// layout must come from planPackedDib for the same source, which establishes that the source is
// well formed and that the converter's rows add up to rowsSize.
Status writePackedDib(const Dib& source, const PackedDibLayout& layout, uint32_t headerHeight,
                      std::span<uint8_t> out) {
  assert(out.size() == layout.packedSize());
  // The converter works out a whole picture's palette and a row of scratch memory.
  try {
    // Constructed before the first write, so out is still untouched if this runs out of memory.
    DepthConverter converter(source, layout.bitCount);
    storeBitmapInfoHeader(packedDibHeader(layout, headerHeight), out.data());
    storeColourTable(converter.palette(), layout, out.data() + kBitmapInfoHeaderSize);
    uint8_t* row = out.data() + layout.headerSize();
    // Row 0 is the bottom row in the Dib and in the output alike, so no flipping is needed.
    for (uint32_t y = 0; y < layout.height; ++y, row += converter.stride()) converter.convertRow(y, row);
  } catch (const std::bad_alloc&) {
    return outOfMemoryForPixels();
  }
  return Ok();
}

Result<std::vector<uint8_t>> encodeBitmapFile(const Dib& source, uint16_t wantedDepth) {
  auto layout = planPackedDib(source, wantedDepth);
  if (!layout) return layout.error();
  // At most 256 MiB of rows and 1078 bytes of headers: far from wrapping.
  const uint32_t pixelOffset = kBitmapFileHeaderSize + layout->headerSize();
  // A 3 x 2 picture at 24 bits has 12-byte rows, so 54 bytes of headers and 24 of rows make 78.
  const uint32_t fileSize = pixelOffset + layout->rowsSize;
  auto file = tryAllocateBytes(fileSize);
  if (!file) return Error{ErrorCode::OutOfMemory, "bitmap file: " + std::to_string(fileSize) + " bytes"};

  uint8_t* out = file->data();
  storeU16le(out, kBitmapFileType);
  storeU32le(out + 2, fileSize);
  storeU16le(out + 6, 0);
  storeU16le(out + 8, 0);
  storeU32le(out + 10, pixelOffset);
  // The span behind the file header is exactly the packed size that writePackedDib asserts.
  const Status written = writePackedDib(source, *layout, layout->height,
                                        std::span<uint8_t>(*file).subspan(kBitmapFileHeaderSize));
  if (!written) return written.error();
  return std::move(*file);
}

}  // namespace glyph
