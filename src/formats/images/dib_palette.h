#pragma once
// The colour table for showing a picture at 8 bits or fewer, and the mapping of its pixels
// into that table.
//
// When the picture's colours fit, the table holds exactly those colours: a paletted source
// keeps its own table (unchanged when every index it uses fits the new depth, otherwise
// the entries it uses, in table order); a direct-colour source gets its colours in order of
// first appearance, bottom row first. Only when they do not fit are the colours reduced by
// median cut (boxes split where their colours spread most, each entry the mean of its box)
// and every pixel mapped to the nearest entry.
#include <array>
#include <cstdint>
#include <vector>

#include "formats/images/dib.h"

namespace glyph {

// An open-addressing table from 0xRRGGBB to a palette index, for up to 256 colours.
class ColourIndexTable {
 public:
  // Adds colour with the next index unless it is already there. Returns false when the
  // table would grow past limit entries (the colour is then not added).
  bool add(uint32_t rgb, unsigned limit);
  // The index of a colour that was added.
  uint8_t find(uint32_t rgb) const;
  unsigned size() const { return size_; }

 private:
  static constexpr unsigned kSlots = 1024;  // a power of two, four times the most entries
  static unsigned slotOf(uint32_t rgb);
  std::array<uint32_t, kSlots> keys_{};  // rgb | kUsed, 0 when empty
  std::array<uint8_t, kSlots> values_{};
  unsigned size_ = 0;
};

struct PaletteMapping {
  enum class Kind { SourceIndex, ExactColour, Buckets };
  Kind kind = Kind::SourceIndex;
  std::vector<RgbQuad> palette;         // at most maxEntries
  std::array<uint8_t, 256> indexMap{};  // SourceIndex: source index -> new index
  ColourIndexTable exact;               // ExactColour: 0xRRGGBB -> new index
  std::vector<uint8_t> bucketMap;       // Buckets: 5-5-5 bucket -> new index

  // For a direct-colour source pixel.
  uint8_t mapColour(uint8_t blue, uint8_t green, uint8_t red) const;
};

// source must be well formed; maxEntries is 2, 16 or 256.
PaletteMapping buildPaletteMapping(const Dib& source, unsigned maxEntries);

}  // namespace glyph
