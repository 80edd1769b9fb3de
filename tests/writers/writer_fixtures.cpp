/*
 * Builds repeatable icon and bitmap images in memory, wraps them as .ico and .bmp bytes or as live
 * handles, and compares object counts around a test. patternIcon fills an IconPicture from a
 * generator started by the seed, so equal arguments give equal bytes. Encode lays that picture out
 * as the bytes that entryFor and OwnedIcon take, while bmpFile and makeBitmap use the colour rows
 * and drop the mask. imageOfEntry goes the other way and cuts one image out of a finished icon
 * file.
 */
#include "writers/writer_fixtures.h"

#include "model/icon_from_bits.h"
#include "win32/files/file_handles.h"

namespace glyph::wtest {

namespace {

// Linear congruential step on wrapping 32-bit arithmetic. Only the upper half is returned, since
// the low bits of such a generator repeat quickly, so results run from 0 to 65535.
uint32_t nextValue(uint32_t& state) {
  state = state * 1103515245u + 12345u;
  return state >> 16;
}

// ORs the value in, so the target bits must still be 0, and bitCount must be 1, 2, 4 or 8 so that
// no pixel spans two bytes. The leftmost pixel takes the highest bits: at 4 bits, x = 3 gives bit
// 12 and shift 0, the low half of byte 1.
void storeBits(Bytes& rows, size_t rowStart, uint32_t x, uint16_t bitCount, uint32_t value) {
  const size_t bit = size_t{x} * bitCount;
  const unsigned shift = 8u - bitCount - static_cast<unsigned>(bit % 8);
  rows[rowStart + bit / 8] = static_cast<uint8_t>(rows[rowStart + bit / 8] | (value << shift));
}

void appendHeader(Bytes& out, int32_t width, int32_t height, uint16_t bitCount, uint32_t clrUsed) {
  BitmapInfoHeader header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = bitCount;
  header.biClrUsed = clrUsed;
  const size_t at = out.size();
  out.resize(at + kBitmapInfoHeaderSize);
  storeBitmapInfoHeader(header, out.data() + at);
}

void appendPalette(Bytes& out, const std::vector<RgbQuad>& palette) {
  for (const RgbQuad& c : palette) out.insert(out.end(), {c.blue, c.green, c.red, c.reserved});
}

}  // namespace

Bytes IconPicture::Encode() const {
  Bytes out;
  appendHeader(out, width, height * 2, bitCount, 0);
  appendPalette(out, palette);
  out.insert(out.end(), colour.begin(), colour.end());
  out.insert(out.end(), mask.begin(), mask.end());
  return out;
}

IconPicture patternIcon(int32_t width, int32_t height, uint16_t bitCount, uint32_t seed, bool opaque) {
  IconPicture p;
  p.width = width;
  p.height = height;
  p.bitCount = bitCount;
  const auto w = static_cast<uint32_t>(width);
  const auto h = static_cast<uint32_t>(height);
  uint32_t state = seed * 2654435761u + 7u;
  if (bitCount <= 8) {
    for (uint32_t i = 0; i < (1u << bitCount); ++i) {
      // Distinct colours that are never exactly black and white as a pair.
      p.palette.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                           static_cast<uint8_t>((i * 37 + seed) | 1), 0});
    }
  }
  // The mask is drawn before the colours because the 32-bit branch below reads it for alpha. Its
  // draws also advance the generator, so one seed gives different colours with and without opaque.
  const uint32_t maskStride = strideOf(1, w);
  p.mask.assign(size_t{maskStride} * h, 0);
  if (!opaque) {
    for (uint32_t y = 0; y < h; ++y) {
      for (uint32_t x = 0; x < w; ++x) {
        if (nextValue(state) % 3 == 0) storeBits(p.mask, size_t{y} * maskStride, x, 1, 1);
      }
    }
  }
  const uint32_t stride = strideOf(bitCount, w);
  p.colour.assign(size_t{stride} * h, 0);
  for (uint32_t y = 0; y < h; ++y) {
    const size_t row = size_t{y} * stride;
    for (uint32_t x = 0; x < w; ++x) {
      const uint32_t v = nextValue(state);
      if (bitCount <= 8) {
        storeBits(p.colour, row, x, bitCount, v % (1u << bitCount));
      } else if (bitCount == 16) {
        p.colour[row + 2 * x] = static_cast<uint8_t>(v);
        p.colour[row + 2 * x + 1] = static_cast<uint8_t>((v >> 8) & 0x7F);
      } else {
        const uint32_t bytes = bitCount / 8u;
        // v has only 16 bits, so the overlapping shifts of 0, 3 and 6 keep all three channels
        // varying.
        for (uint32_t b = 0; b < 3; ++b) p.colour[row + bytes * x + b] = static_cast<uint8_t>(v >> (b * 3));
        if (bitCount == 32) {
          const bool transparent = (p.mask[size_t{y} * maskStride + x / 8] >> (7 - x % 8)) & 1;
          // Visible pixels get an alpha from 1 to 255, never 0: v = 254 gives 255 and v = 255
          // gives 1.
          p.colour[row + 4 * x + 3] = transparent ? 0 : static_cast<uint8_t>(1 + v % 255);
        }
      }
    }
  }
  return p;
}

IconPicture monochromeIcon(int32_t width, int32_t height, uint32_t seed) {
  IconPicture p = patternIcon(width, height, 1, seed);
  p.palette = {RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0}};
  return p;
}

void setMaskBit(IconPicture& p, uint32_t x, uint32_t y) {
  storeBits(p.mask, size_t{y} * strideOf(1, static_cast<uint32_t>(p.width)), x, 1, 1);
}

IcoEntry entryFor(const IconPicture& p) {
  IcoEntry e;
  e.image = p.Encode();
  // A side of 256 wraps to 0 here, which is how an icon directory writes 256.
  e.width = static_cast<uint8_t>(p.width);
  e.height = static_cast<uint8_t>(p.height);
  e.bitCount = p.bitCount;
  return e;
}

Bytes icoFile(const std::vector<IcoEntry>& entries, uint16_t type, int count) {
  return test::buildIcoFile(entries, type, count);
}

Bytes bmpFile(const IconPicture& p) {
  const auto paletteBytes = static_cast<uint32_t>(p.palette.size() * 4);
  Bytes out;
  // 54 is the two headers, 14 + 40 bytes; a 2-colour palette adds 8, so the rows start at 62.
  putBitmapFileHeader(out, 54 + paletteBytes + static_cast<uint32_t>(p.colour.size()), 54 + paletteBytes);
  appendHeader(out, p.width, p.height, p.bitCount, static_cast<uint32_t>(p.palette.size()));
  appendPalette(out, p.palette);
  out.insert(out.end(), p.colour.begin(), p.colour.end());
  return out;
}

HBITMAP makeBitmap(int32_t width, int32_t height, uint16_t bitCount, uint32_t seed) {
  const IconPicture p = patternIcon(width, height, bitCount, seed, true);
  Dib dib;
  dib.width = width;
  dib.height = height;
  dib.bitCount = bitCount;
  dib.palette = p.palette;
  dib.bits.assign(p.colour.begin(), p.colour.end());
  dib.hasAlpha = bitCount == 32;
  return CreateBitmapHandle(std::move(dib));
}

OwnedIcon::OwnedIcon(const IconPicture& picture) {
  const Bytes bits = picture.Encode();
  icon_ = IconFromBits(bits.data(), static_cast<uint32_t>(bits.size()));
}

void WriterTest::SetUp() {
  // Baseline for TearDown. A derived fixture that overrides SetUp or TearDown must call this one
  // too, and handles kept in fixture members still count as live, because members are destroyed
  // after TearDown.
  objects_ = LiveObjectCount();
  files_ = OpenFileHandleCount();
}

void WriterTest::TearDown() {
  EXPECT_EQ(LiveObjectCount(), objects_) << "an image object was left behind or released twice";
  EXPECT_EQ(OpenFileHandleCount(), files_) << "a file handle was left open";
}

Bytes imageOfEntry(const Bytes& ico, int entry) {
  const size_t at = 6 + 16 * static_cast<size_t>(entry);
  const uint32_t size = get32(ico, at + 8);
  const uint32_t offset = get32(ico, at + 12);
  // Comparing size with the room left after offset avoids a 32-bit sum that could wrap; the first
  // test keeps the subtraction from going below 0.
  if (offset > ico.size() || size > ico.size() - offset) return {};
  return Bytes(ico.begin() + offset, ico.begin() + offset + size);
}

}  // namespace glyph::wtest
