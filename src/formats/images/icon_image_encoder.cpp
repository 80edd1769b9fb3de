#include "formats/images/icon_image_encoder.h"

#include <cassert>
#include <cstring>
#include <string>

#include "formats/bytes/checked_alloc.h"
#include "formats/bytes/checked_math.h"
#include "formats/images/dib_convert.h"

namespace glyph {
namespace {

Error unreadable(const std::string& why) { return Error{ErrorCode::Malformed, "icon image: " + why}; }

Error tooLarge(const IconImageLayout& layout) {
  return Error{ErrorCode::OverLimit, "icon image: " + std::to_string(layout.width()) + " x " +
                                         std::to_string(layout.height()) + " pixels at " +
                                         std::to_string(layout.bitCount()) + " bits pass the limit"};
}

// A monochrome icon's picture: its XOR rows, as 1-bit colour rows.
Result<PackedDibLayout> planMonochrome(const Dib& mask) {
  if (mask.height % 2 != 0) return unreadable("a monochrome mask of an odd height");
  PackedDibLayout colour;
  colour.width = static_cast<uint32_t>(mask.width);
  colour.height = static_cast<uint32_t>(mask.height) / 2;
  colour.bitCount = 1;
  colour.paletteEntries = paletteEntriesAt(1);
  auto rows = rowsSize(1, colour.width, colour.height);
  if (!rows) return Error{ErrorCode::OverLimit, "icon image: its rows pass the limit"};
  colour.rowsSize = *rows;
  return colour;
}

Result<PackedDibLayout> planColour(const Dib& colour, const Dib& mask, uint16_t wantedDepth) {
  if (!isWellFormed(colour)) return unreadable("the colour picture cannot be read");
  // The mask is written row for row beside the colour rows: it must have the same size.
  if (colour.width != mask.width || colour.height != mask.height) {
    return unreadable("colour picture and mask differ in size");
  }
  return planPackedDib(colour, wantedDepth);
}

// A 32-bit image whose fourth bytes are all 0 carries no alpha: the platform then draws it
// through its mask, but readers that go by alpha alone draw nothing. Such an image is given
// the alpha its mask stands for (255 where the mask is clear, 0 where it is set), which both
// kinds of reader draw alike. rows: the image's colour rows as written, 4 bytes a pixel.
void alphaFromMaskWhereNone(std::span<uint8_t> rows, const Dib& mask, uint32_t width, uint32_t height) {
  for (size_t i = 3; i < rows.size(); i += 4) {
    if (rows[i] != 0) return;
  }
  const uint32_t maskStride = mask.stride();
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* maskRow = mask.bits.data() + size_t{y} * maskStride;
    uint8_t* alpha = rows.data() + size_t{y} * width * 4 + 3;
    for (uint32_t x = 0; x < width; ++x, alpha += 4) {
      const bool transparent = (maskRow[x / 8] >> (7 - x % 8)) & 1;
      *alpha = transparent ? 0 : 255;
    }
  }
}

}  // namespace

Result<IconImageLayout> planIconImage(const IconImage& icon, uint16_t wantedDepth) {
  if (!isWellFormed(icon.mask) || icon.mask.bitCount != 1) return unreadable("the mask cannot be read");
  IconImageLayout layout;
  layout.monochrome = !icon.color.has_value();
  auto colour = layout.monochrome ? planMonochrome(icon.mask)
                                  : planColour(*icon.color, icon.mask, wantedDepth);
  if (!colour) return colour.error();
  layout.colour = *colour;

  auto mask = rowsSize(1, layout.width(), layout.height());
  if (!mask) return tooLarge(layout);
  layout.maskSize = *mask;
  if (!checkedAdd<uint32_t>(layout.colour.packedSize(), layout.maskSize)) return tooLarge(layout);
  return layout;
}

Status writeIconImage(const IconImage& icon, const IconImageLayout& layout, std::span<uint8_t> out) {
  assert(out.size() == layout.imageSize());
  // The header counts colour rows and mask rows: twice the picture's height.
  const uint32_t headerHeight = 2 * layout.height();
  if (layout.monochrome) {
    // Bottom-up, the mask holds the XOR rows first and the AND rows after them: the colour
    // rows followed by the mask rows, as they stand.
    storeBitmapInfoHeader(packedDibHeader(layout.colour, headerHeight), out.data());
    const RgbQuad blackWhite[] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    storeColourTable(blackWhite, layout.colour, out.data() + kBitmapInfoHeaderSize);
    std::memcpy(out.data() + layout.colour.headerSize(), icon.mask.bits.data(),
                size_t{layout.colour.rowsSize} + layout.maskSize);
    return Ok();
  }
  const Status colour = writePackedDib(*icon.color, layout.colour, headerHeight,
                                       out.first(layout.colour.packedSize()));
  if (!colour) return colour;
  if (layout.bitCount() == 32) {
    alphaFromMaskWhereNone(out.subspan(layout.colour.headerSize(), layout.colour.rowsSize), icon.mask,
                           layout.width(), layout.height());
  }
  std::memcpy(out.data() + layout.colour.packedSize(), icon.mask.bits.data(), layout.maskSize);
  return Ok();
}

Result<std::vector<uint8_t>> encodeIconImage(const IconImage& icon, const IconImageLayout& layout) {
  auto block = tryAllocateBytes(layout.imageSize());
  if (!block) {
    return Error{ErrorCode::OutOfMemory, "icon image: " + std::to_string(layout.imageSize()) + " bytes"};
  }
  const Status written = writeIconImage(icon, layout, *block);
  if (!written) return written.error();
  return std::move(*block);
}

}  // namespace glyph
