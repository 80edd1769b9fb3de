#pragma once
// Colour reduction by median cut: the colours, each with its weight, are split into boxes,
// always cutting the box whose colours spread most, along its widest channel, at the
// weighted median. Each palette entry is the weighted mean of one box.
#include <cstdint>
#include <vector>

#include "formats/images/bitmap_info_header.h"

namespace glyph {

// A colour that stands for count pixels; the sums are over those pixels, so the mean is
// exact even when a colour bucket gathers several shades.
struct WeightedColour {
  uint64_t count = 0;
  uint64_t sumBlue = 0;
  uint64_t sumGreen = 0;
  uint64_t sumRed = 0;
};

// At most maxEntries colours (fewer when there are fewer colours). Deterministic.
std::vector<RgbQuad> medianCut(const std::vector<WeightedColour>& colours, unsigned maxEntries);

// Finds the palette entry nearest to a colour (squared distance; the lowest index on ties).
// The entries are kept in order of green, so that a search stops as soon as green alone is
// farther away than the best entry found.
class NearestEntryFinder {
 public:
  explicit NearestEntryFinder(const std::vector<RgbQuad>& palette);
  uint8_t find(uint8_t blue, uint8_t green, uint8_t red) const;

 private:
  struct Entry {
    int blue, green, red;
    uint8_t index;
  };
  std::vector<Entry> byGreen_;
};

}  // namespace glyph
