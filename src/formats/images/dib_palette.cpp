/*
 * Chooses a colour table of at most maxEntries and records how the source's pixels reach it. Both
 * paths first try to keep the colours exactly and fall back to median cut when there are too many.
 * Paletted sources are answered through indexMap, whichever way the table was made; direct-colour
 * sources go through mapColour, which looks in the exact table or the bucket map according to
 * kind. In the exact cases a colour's index is its place in palette, so the two have to grow
 * together.
 */
#include "formats/images/dib_palette.h"

#include <algorithm>

#include "formats/images/dib_convert.h"
#include "formats/images/median_cut.h"

namespace glyph {
namespace {

// A bit above the 24 colour bits. Without it black, whose key is 0, would look like an empty slot.
constexpr uint32_t kUsed = 0x1000000;
constexpr unsigned kBucketCount = 1u << 15;

uint32_t rgbKey(uint8_t blue, uint8_t green, uint8_t red) {
  return (static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) | blue;
}

// Keeps the top five bits of each channel, so the result stays below kBucketCount. Red 8, green
// 128, blue 255 give 1024 + 512 + 31 = 1567.
unsigned bucketOf(uint8_t blue, uint8_t green, uint8_t red) {
  return (static_cast<unsigned>(red >> 3) << 10) | (static_cast<unsigned>(green >> 3) << 5) |
         static_cast<unsigned>(blue >> 3);
}

RgbQuad sourceColour(const Dib& source, unsigned index) {
  if (index >= source.palette.size()) return RgbQuad{};  // beyond the table: black
  const RgbQuad& c = source.palette[index];
  return RgbQuad{c.blue, c.green, c.red, 0};
}

PaletteMapping fromPalettedSource(const Dib& source, unsigned maxEntries) {
  std::array<uint64_t, 256> counts{};
  const uint32_t stride = source.stride();
  const auto width = static_cast<uint32_t>(source.width);
  for (uint32_t y = 0; y < static_cast<uint32_t>(source.height); ++y) {
    const uint8_t* row = source.bits.data() + static_cast<size_t>(y) * stride;
    for (uint32_t x = 0; x < width; ++x) ++counts[paletteIndexAt(row, x, source.bitCount)];
  }
  unsigned highestUsed = 0;
  for (unsigned i = 0; i < 256; ++i) {
    if (counts[i] != 0) highestUsed = i;
  }

  PaletteMapping mapping;
  mapping.kind = PaletteMapping::Kind::SourceIndex;
  // What counts is the highest index, not the number of colours: with 16 entries, a picture using
  // only indices 0 and 16 is repacked below.
  if (highestUsed < maxEntries) {
    // Every index in use fits: the table and the indices stay as they are.
    for (size_t i = 0; i < source.palette.size() && i < maxEntries; ++i) {
      mapping.palette.push_back(source.palette[i]);
    }
    for (unsigned i = 0; i < 256; ++i) mapping.indexMap[i] = static_cast<uint8_t>(i);
    return mapping;
  }

  // The colours in use, in table order, each once.
  ColourIndexTable table;
  bool fits = true;
  std::vector<RgbQuad> palette;
  for (unsigned i = 0; i < 256 && fits; ++i) {
    if (counts[i] == 0) continue;
    const RgbQuad c = sourceColour(source, i);
    // An unchanged size means the colour was there already, so equal entries merge: 20 used
    // entries with 16 distinct colours still fit 16.
    const unsigned before = table.size();
    if (!table.add(rgbKey(c.blue, c.green, c.red), maxEntries)) fits = false;
    else if (table.size() != before) palette.push_back(c);
  }
  if (fits) {
    mapping.palette = std::move(palette);
    // Indices no pixel uses stay at 0.
    for (unsigned i = 0; i < 256; ++i) {
      if (counts[i] == 0) continue;
      const RgbQuad c = sourceColour(source, i);
      mapping.indexMap[i] = table.find(rgbKey(c.blue, c.green, c.red));
    }
    return mapping;
  }

  std::vector<WeightedColour> colours;
  for (unsigned i = 0; i < 256; ++i) {
    if (counts[i] == 0) continue;
    const RgbQuad c = sourceColour(source, i);
    // An entry stands for all its pixels: blue 200 used 3 times adds a count of 3 and a blue sum
    // of 600, which makes the means follow the picture rather than the table.
    colours.push_back({counts[i], c.blue * counts[i], c.green * counts[i], c.red * counts[i]});
  }
  mapping.palette = medianCut(colours, maxEntries);
  const NearestEntryFinder nearest(mapping.palette);
  for (unsigned i = 0; i < 256; ++i) {
    if (counts[i] == 0) continue;
    const RgbQuad c = sourceColour(source, i);
    mapping.indexMap[i] = nearest.find(c.blue, c.green, c.red);
  }
  return mapping;
}

// The 5-5-5 buckets that a picture's pixels fall into, in bucket order, each with the exact
// sums of its pixels; buckets no pixel falls into are left out.
struct BucketHistogram {
  std::vector<uint16_t> buckets;
  std::vector<WeightedColour> colours;  // one for each of buckets
};

// Up to this many pixels, the pixels' buckets are sorted rather than counted in a table of
// every bucket: clearing and scanning that table would cost more than the picture.
constexpr uint64_t kSortedHistogramPixels = kBucketCount / 8;

// The table takes kBucketCount entries whatever the picture's size. row is the caller's scratch
// space and needs width * 4 bytes.
BucketHistogram tableHistogram(const Dib& source, std::vector<uint8_t>& row) {
  const auto width = static_cast<uint32_t>(source.width);
  std::vector<WeightedColour> table(kBucketCount);
  for (uint32_t y = 0; y < static_cast<uint32_t>(source.height); ++y) {
    readRowBgra(source, y, row.data(), 0);
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t* p = row.data() + static_cast<size_t>(x) * 4;
      WeightedColour& b = table[bucketOf(p[0], p[1], p[2])];
      ++b.count;
      b.sumBlue += p[0];
      b.sumGreen += p[1];
      b.sumRed += p[2];
    }
  }
  BucketHistogram histogram;
  for (unsigned i = 0; i < kBucketCount; ++i) {
    if (table[i].count == 0) continue;
    histogram.buckets.push_back(static_cast<uint16_t>(i));
    histogram.colours.push_back(table[i]);
  }
  return histogram;
}

// Gives the same result as tableHistogram, but its memory grows with the pixel count; the caller
// uses it up to 4096 pixels, such as 64 x 64.
BucketHistogram sortedHistogram(const Dib& source, std::vector<uint8_t>& row) {
  const auto width = static_cast<uint32_t>(source.width);
  // Each pixel as its bucket above its colour, so that sorting groups the buckets in order.
  std::vector<uint64_t> pixels;
  pixels.reserve(static_cast<size_t>(width) * static_cast<uint32_t>(source.height));
  for (uint32_t y = 0; y < static_cast<uint32_t>(source.height); ++y) {
    readRowBgra(source, y, row.data(), 0);
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t* p = row.data() + static_cast<size_t>(x) * 4;
      pixels.push_back((uint64_t{bucketOf(p[0], p[1], p[2])} << 24) | rgbKey(p[0], p[1], p[2]));
    }
  }
  std::sort(pixels.begin(), pixels.end());
  BucketHistogram histogram;
  for (uint64_t pixel : pixels) {
    const auto bucket = static_cast<uint16_t>(pixel >> 24);
    // After sorting, equal buckets are neighbours, so a change of bucket starts a new group and
    // the buckets come out ascending.
    if (histogram.buckets.empty() || histogram.buckets.back() != bucket) {
      histogram.buckets.push_back(bucket);
      histogram.colours.push_back(WeightedColour{});
    }
    WeightedColour& b = histogram.colours.back();
    ++b.count;
    b.sumBlue += pixel & 0xFF;
    b.sumGreen += (pixel >> 8) & 0xFF;
    b.sumRed += (pixel >> 16) & 0xFF;
  }
  return histogram;
}

PaletteMapping fromDirectSource(const Dib& source, unsigned maxEntries) {
  const auto width = static_cast<uint32_t>(source.width);
  const auto height = static_cast<uint32_t>(source.height);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 4);

  PaletteMapping mapping;
  mapping.kind = PaletteMapping::Kind::ExactColour;
  bool fits = true;
  // The exact attempt stops at the first colour past maxEntries, so a picture with many colours
  // seldom costs a full pass here.
  for (uint32_t y = 0; y < height && fits; ++y) {
    readRowBgra(source, y, row.data(), 0);
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t* p = row.data() + static_cast<size_t>(x) * 4;
      const unsigned before = mapping.exact.size();
      if (!mapping.exact.add(rgbKey(p[0], p[1], p[2]), maxEntries)) {
        fits = false;
        break;
      }
      if (mapping.exact.size() != before) mapping.palette.push_back({p[0], p[1], p[2], 0});
    }
  }
  if (fits) return mapping;

  // Too many colours: a histogram of 5-5-5 buckets, each keeping the exact sums of its
  // pixels, is reduced by median cut.
  const BucketHistogram histogram = uint64_t{width} * height <= kSortedHistogramPixels
                                        ? sortedHistogram(source, row)
                                        : tableHistogram(source, row);
  // Drops the partly filled exact table and palette of the failed attempt.
  mapping = PaletteMapping{};
  mapping.kind = PaletteMapping::Kind::Buckets;
  mapping.palette = medianCut(histogram.colours, maxEntries);
  // Buckets without pixels keep 0; the source's own pixels do not land in them.
  mapping.bucketMap.assign(kBucketCount, 0);
  const NearestEntryFinder nearest(mapping.palette);
  for (size_t i = 0; i < histogram.colours.size(); ++i) {
    const WeightedColour& b = histogram.colours[i];
    // Rounds to nearest: a sum of 10 over 4 pixels gives (10 + 2) / 4 = 3. The count is at least
    // 1, as empty buckets were left out.
    const auto mean = [&b](uint64_t sum) { return static_cast<uint8_t>((sum + b.count / 2) / b.count); };
    mapping.bucketMap[histogram.buckets[i]] = nearest.find(mean(b.sumBlue), mean(b.sumGreen), mean(b.sumRed));
  }
  return mapping;
}

}  // namespace

// The top 10 bits of the 32-bit product give 0..1023, matching kSlots; a change to either needs
// the other.
unsigned ColourIndexTable::slotOf(uint32_t rgb) { return (rgb * 2654435761u) >> 22; }

// Probes from the colour's slot to its key or the first empty slot. At most 256 of the 1024 slots
// fill up, so the loop ends. A colour already present succeeds even when the table is full.
bool ColourIndexTable::add(uint32_t rgb, unsigned limit) {
  for (unsigned slot = slotOf(rgb);; slot = (slot + 1) & (kSlots - 1)) {
    if (keys_[slot] == (rgb | kUsed)) return true;
    if (keys_[slot] == 0) {
      // The cap of 256 holds whatever the limit, so that an index fits the byte in values_.
      if (size_ >= limit || size_ >= 256) return false;
      keys_[slot] = rgb | kUsed;
      values_[slot] = static_cast<uint8_t>(size_++);
      return true;
    }
  }
}

// Follows the same probe path as add. A colour that was never added yields 0, which looks the same
// as the first entry's index.
uint8_t ColourIndexTable::find(uint32_t rgb) const {
  for (unsigned slot = slotOf(rgb);; slot = (slot + 1) & (kSlots - 1)) {
    if (keys_[slot] == (rgb | kUsed)) return values_[slot];
    if (keys_[slot] == 0) return 0;
  }
}

uint8_t PaletteMapping::mapColour(uint8_t blue, uint8_t green, uint8_t red) const {
  switch (kind) {
    case Kind::ExactColour:
      return exact.find(rgbKey(blue, green, red));
    case Kind::Buckets:
      return bucketMap[bucketOf(blue, green, red)];
    // These pixels are mapped by index through indexMap, not by colour.
    case Kind::SourceIndex:
      break;
  }
  return 0;
}

PaletteMapping buildPaletteMapping(const Dib& source, unsigned maxEntries) {
  return source.bitCount <= 8 ? fromPalettedSource(source, maxEntries) : fromDirectSource(source, maxEntries);
}

}  // namespace glyph
