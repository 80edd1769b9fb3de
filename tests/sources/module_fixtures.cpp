/*
 * Assembles icon and bitmap pictures byte by byte from a side length or a BitmapSpec. The DIB
 * builders append header, palette and pixel rows in that order, and both take the palette length
 * from one helper, which keeps pixel indices inside the palette. The icon wrappers pair image
 * bytes with the side and depth that later go into the .ico directory. A packed bitmap turns into
 * a file once a header is put in front of it.
 */
#include "sources/module_fixtures.h"

#include "win32/images/image_handles.h"
#include "support/byte_builder.h"
#include "support/ico_builder.h"
#include "support/png_encoder.h"

namespace glyph::test {
namespace {

// Palette entries written for a depth: the full 2^n up to 8 bits, none above.
uint32_t paletteSize(uint16_t bitCount, uint32_t colorsUsed) {
  // With colorsUsed 0, a bit count of 0 gets one entry, since 1 << 0 is 1; packedBitmap writes
  // that entry and bitmapFile counts it.
  if (bitCount > 8) return 0;
  return colorsUsed != 0 ? colorsUsed : (1u << bitCount);
}

// Rows of a diagonal pattern, so that no two neighbouring pixels share a value.
void appendPixels(Bytes& out, uint32_t width, uint32_t rows, uint16_t bitCount, uint32_t paletteEntries) {
  const size_t stride = strideOf(bitCount, width);
  for (uint32_t y = 0; y < rows; ++y) {
    Bytes row(stride, 0);
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t value = x + y;
      if (bitCount >= 8) {
        for (uint32_t b = 0; b < bitCount / 8u; ++b) {
          // The modulo keeps 8-bit indices inside the palette. Deeper pixels step by 91 per byte:
          // at 24 bits, x + y = 1 gives 37, 128, 219.
          row[x * (bitCount / 8u) + b] = static_cast<uint8_t>(bitCount == 8 ? value % paletteEntries
                                                                            : value * 37 + b * 91);
        }
      } else {
        const uint32_t index = value % paletteEntries;
        const size_t bit = static_cast<size_t>(x) * bitCount;
        // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by 0.
        // The depth must divide 8, or the unsigned shift could wrap.
        const unsigned shift = 8u - bitCount - static_cast<unsigned>(bit % 8);
        row[bit / 8] = static_cast<uint8_t>(row[bit / 8] | (index << shift));
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
}

void appendPalette(Bytes& out, uint32_t entries, uint32_t entrySize) {
  for (uint32_t i = 0; i < entries; ++i) {
    // Entry 1 is 7, 254, 43. The second byte alone keeps up to 256 entries distinct.
    out.push_back(static_cast<uint8_t>(i * 7));
    out.push_back(static_cast<uint8_t>(255 - i));
    out.push_back(static_cast<uint8_t>(i * 3 + 40));
    if (entrySize == 4) out.push_back(0);
  }
}

}  // namespace

Bytes dibIconImage(int side, uint16_t bitCount) {
  const uint32_t w = static_cast<uint32_t>(side);
  const uint32_t entries = paletteSize(bitCount, 0);
  Bytes out;
  put32(out, 40);
  put32(out, w);
  put32(out, w * 2);
  put16(out, 1);
  put16(out, bitCount);
  put32(out, 0);
  // Colour and mask rows together: 32 x 32 at 8 bits is (32 + 4) * 32 = 1152 bytes.
  put32(out, static_cast<uint32_t>((strideOf(bitCount, w) + strideOf(1, w)) * w));
  for (int i = 0; i < 4; ++i) put32(out, 0);
  appendPalette(out, entries, 4);
  // Depths above 8 never divide by the last argument, so their 1 has no effect.
  appendPixels(out, w, w, bitCount, entries == 0 ? 1 : entries);
  out.resize(out.size() + strideOf(1, w) * w, 0);  // AND mask: every pixel opaque
  return out;
}

Bytes pngImage(int side) {
  const auto s = static_cast<uint32_t>(side);
  Bytes rgba(size_t{s} * s * 4);
  for (size_t y = 0; y < s; ++y) {
    for (size_t x = 0; x < s; ++x) {
      uint8_t* p = &rgba[(y * s + x) * 4];
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = static_cast<uint8_t>(x ^ y);
      // The first 8 columns are transparent, so a side of 8 or less has no opaque pixel.
      p[3] = static_cast<uint8_t>(x < 8 ? 0 : 255);
    }
  }
  return encodeRgbaPng(s, s, rgba);
}

IcoImage dibIcon(int side, uint16_t bitCount) {
  return {side, bitCount, static_cast<uint8_t>(bitCount == 4 ? 16 : 0), dibIconImage(side, bitCount)};
}

IcoImage pngIcon(int side) { return {side, 32, 0, pngImage(side)}; }

Bytes icoFile(const std::vector<IcoImage>& images) {
  std::vector<IcoEntry> entries;
  for (const IcoImage& image : images) {
    IcoEntry& e = entries.emplace_back();
    e.image = image.bytes;
    e.width = e.height = icoSide(image.side);
    e.colorCount = image.colorCount;
    e.bitCount = image.bitCount;
  }
  return buildIcoFile(entries);
}

Bytes packedBitmap(const BitmapSpec& form) {
  const uint32_t w = static_cast<uint32_t>(form.width);
  // The row count needs the magnitude. The 40-byte header keeps the sign, but the 12-byte one gets
  // this magnitude and loses it.
  const uint32_t rows = static_cast<uint32_t>(form.height < 0 ? -form.height : form.height);
  const uint32_t entries = paletteSize(form.bitCount, form.colorsUsed);
  Bytes out;
  put32(out, form.headerSize);
  if (form.headerSize == 12) {
    put16(out, w);
    put16(out, rows);
    put16(out, 1);
    put16(out, form.bitCount);
  } else {
    put32(out, w);
    put32(out, static_cast<uint32_t>(form.height));
    put16(out, 1);
    put16(out, form.bitCount);
    put32(out, 0);
    put32(out, static_cast<uint32_t>(strideOf(form.bitCount, w) * rows));
    put32(out, 0);
    put32(out, 0);
    put32(out, form.colorsUsed);
    put32(out, 0);
  }
  appendPalette(out, entries, form.headerSize == 12 ? 3 : 4);
  // Bit count 0 (what JPEG and PNG bitmaps store) gets 8-bit rows, so the data is there.
  appendPixels(out, w, rows, form.bitCount == 0 ? 8 : form.bitCount, entries == 0 ? 1 : entries);
  return out;
}

Bytes bitmapFile(const BitmapSpec& form) {
  const Bytes packed = packedBitmap(form);
  const uint32_t entries = paletteSize(form.bitCount, form.colorsUsed);
  Bytes out;
  // The pixel offset must follow packedBitmap's layout: 8 bits, a 40-byte header and the full
  // palette give 14 + 40 + 256 * 4 = 1078.
  putBitmapFileHeader(out, static_cast<uint32_t>(14 + packed.size()),
                      14 + form.headerSize + entries * (form.headerSize == 12 ? 3 : 4));
  out.insert(out.end(), packed.begin(), packed.end());
  return out;
}

}  // namespace glyph::test
