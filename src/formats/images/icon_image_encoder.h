#pragma once
// One icon image as icon files and icon resources store it, from an IconImage at a chosen
// depth: the packed colour picture (see dib_encoder.h) with biHeight doubled, then the mask
// rows, 1 bit a pixel, bottom-up, each padded to 4 bytes. A 32-bit image whose alpha is 0
// everywhere is written with the alpha of its mask (255 where clear, 0 where set), so that
// readers that go by alpha alone show it as the platform draws it; the picture in memory
// keeps its own bytes.
//
// A monochrome icon (no colour picture; a mask of twice the height) is always written at
// 1 bit: its XOR rows become the colour rows, with the palette black, white, and its AND rows
// the mask.
#include <cstdint>
#include <span>
#include <vector>

#include "formats/bytes/result.h"
#include "formats/images/dib.h"
#include "formats/images/dib_encoder.h"

namespace glyph {

struct IconImageLayout {
  PackedDibLayout colour;  // height: the picture's, not doubled
  uint32_t maskSize = 0;
  bool monochrome = false;

  uint32_t width() const { return colour.width; }
  uint32_t height() const { return colour.height; }
  uint16_t bitCount() const { return colour.bitCount; }
  // Header, palette, colour rows and mask rows; planIconImage makes sure it fits 32 bits.
  uint32_t imageSize() const { return colour.packedSize() + maskSize; }
};

// The layout of icon at wantedDepth (see outputDepth). Malformed when its pictures cannot be
// read or their sizes disagree; OverLimit when its colour rows would pass what a reader
// accepts, or the image would not fit the 32-bit size of a directory entry.
Result<IconImageLayout> planIconImage(const IconImage& icon, uint16_t wantedDepth);

// Fills out (layout.imageSize() bytes, from planIconImage of the same icon). OutOfMemory
// when the conversion's working memory cannot be had.
Status writeIconImage(const IconImage& icon, const IconImageLayout& layout, std::span<uint8_t> out);

// The image block alone, laid out as planIconImage lays it out.
Result<std::vector<uint8_t>> encodeIconImage(const IconImage& icon, const IconImageLayout& layout);

}  // namespace glyph
