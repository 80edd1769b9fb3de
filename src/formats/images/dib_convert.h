#pragma once
// Reading a Dib's pixels as colours, and writing them out again at another depth in the plain
// layout of that depth (16 bits: 5-5-5; 32 bits: blue, green, red, alpha). The pixel reads of
// GetDIBits, the bitmap and icon encoders and the window layer's drawing all rest on these.
#include <cstdint>
#include <vector>

#include "formats/images/dib.h"
#include "formats/images/dib_palette.h"

namespace glyph {

// True for the depths a Dib may have and GetDIBits may be asked for.
bool isSupportedDepth(uint32_t bitCount);

// True when the Dib's bytes already are the plain layout of its depth: paletted depths, 24
// bits, and 16 or 32 bits without masks or with masks that name the plain channels.
bool hasPlainLayout(const Dib& dib);

// True when width, height, depth and the size of bits agree, so that every row can be read.
bool isWellFormed(const Dib& dib);

// The palette index of pixel x in a row of a paletted Dib (1, 4 or 8 bits, leftmost pixel in
// the high bits of a byte).
inline uint8_t paletteIndexAt(const uint8_t* row, uint32_t x, uint16_t bitCount) {
  switch (bitCount) {
    case 1:
      return static_cast<uint8_t>((row[x >> 3] >> (7 - (x & 7))) & 1);
    case 4:
      return static_cast<uint8_t>((x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4);
    default:
      return row[x];
  }
}

// One row (0 = bottom) as width pixels of blue, green, red, alpha. Alpha comes from the
// source where it carries alpha (hasAlpha), otherwise it is alphaWhenNone. A palette index
// beyond the palette reads as black. dib must be well formed; out holds width * 4 bytes.
void readRowBgra(const Dib& dib, uint32_t row, uint8_t* out, uint8_t alphaWhenNone);

// Writes rows of a Dib at a chosen depth. For depths up to 8 it first works out the palette
// for the whole picture (see dib_palette.h), so that rows fetched in pieces agree.
class DepthConverter {
 public:
  // source must be well formed and depth supported.
  DepthConverter(const Dib& source, uint16_t depth);

  uint16_t depth() const { return depth_; }
  uint32_t stride() const { return stride_; }
  // The colour table for depths up to 8 (at most 2^depth entries; may hold fewer).
  const std::vector<RgbQuad>& palette() const { return mapping_.palette; }

  // Writes source row `row` (0 = bottom) as stride() bytes; padding bytes are 0.
  void convertRow(uint32_t row, uint8_t* out);

 private:
  void packIndices(const uint8_t* bgra, uint8_t* out) const;

  const Dib& source_;
  uint16_t depth_;
  uint32_t stride_;
  bool copyRows_ = false;  // own depth and plain layout: the bytes as they are
  PaletteMapping mapping_;
  std::vector<uint8_t> scratch_;  // one row of BGRA
};

}  // namespace glyph
