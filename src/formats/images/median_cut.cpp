/*
 * Reduces weighted colours to a small palette and then maps single colours to its entries.
 * medianCut keeps one array of items and describes each box as a range of it, so cutting a box
 * means sorting its range and splitting it in two, while the other ranges stay as they are. The
 * palette is computed from the integer sums at the end; the floating-point means only steer the
 * cuts. NearestEntryFinder is independent of the cutting and works on any palette, through its own
 * copy sorted by green.
 */
#include "formats/images/median_cut.h"

#include <algorithm>
#include <array>

namespace glyph {
namespace {

// One input colour with its mean per channel (blue, green, red).
struct Item {
  WeightedColour colour;
  std::array<double, 3> mean{};
};

// A half-open range [begin, end) of the item array. The boxes together cover the array without
// overlap.
struct Box {
  size_t begin = 0;
  size_t end = 0;
  double spread = 0;  // weighted sum of squared deviations over the three channels
  int axis = 0;       // the channel that spreads most
};

// Computes the spread in one pass as the sum of w*x*x less (sum of w*x) squared over the total
// weight. Two colours of weight 1 at 0 and 10 in one channel give 100 - 100/2 = 50 there.
Box measure(const std::vector<Item>& items, size_t begin, size_t end) {
  Box box{begin, end, 0, 0};
  std::array<double, 3> sum{}, sumSquares{};
  double count = 0;
  for (size_t i = begin; i < end; ++i) {
    const double weight = static_cast<double>(items[i].colour.count);
    count += weight;
    for (size_t c = 0; c < 3; ++c) {
      sum[c] += weight * items[i].mean[c];
      sumSquares[c] += weight * items[i].mean[c] * items[i].mean[c];
    }
  }
  double widest = -1;
  for (size_t c = 0; c < 3; ++c) {
    const double variance = count > 0 ? sumSquares[c] - sum[c] * sum[c] / count : 0;
    box.spread += variance;
    // The strict comparison lets the earlier channel win a tie, in the order blue, green, red.
    if (variance > widest) {
      widest = variance;
      box.axis = static_cast<int>(c);
    }
  }
  return box;
}

// Rounds to nearest, halves upwards: sum 10 over count 4 gives (10 + 2) / 4 = 3. count must not be
// 0, which holds because medianCut drops items of count 0 and leaves no box empty.
uint8_t roundedMean(uint64_t sum, uint64_t count) {
  const uint64_t value = (sum + count / 2) / count;
  return static_cast<uint8_t>(std::min<uint64_t>(value, 255));
}

}  // namespace

std::vector<RgbQuad> medianCut(const std::vector<WeightedColour>& colours, unsigned maxEntries) {
  std::vector<Item> items;
  items.reserve(colours.size());
  for (const WeightedColour& c : colours) {
    // An item without pixels would divide by zero in its mean.
    if (c.count == 0) continue;
    const double n = static_cast<double>(c.count);
    items.push_back({c,
                     {static_cast<double>(c.sumBlue) / n, static_cast<double>(c.sumGreen) / n,
                      static_cast<double>(c.sumRed) / n}});
  }
  std::vector<Box> boxes;
  if (!items.empty()) boxes.push_back(measure(items, 0, items.size()));

  while (boxes.size() < maxEntries) {
    // The box whose colours spread most; a box of one colour cannot be cut.
    size_t chosen = boxes.size();
    for (size_t b = 0; b < boxes.size(); ++b) {
      // Colours with equal means have no spread, and cutting them would only yield the same
      // palette entry twice.
      if (boxes[b].end - boxes[b].begin < 2 || boxes[b].spread <= 0) continue;
      if (chosen == boxes.size() || boxes[b].spread > boxes[chosen].spread) chosen = b;
    }
    if (chosen == boxes.size()) break;
    // A copy, because the slot is overwritten below while begin and end are still needed, and
    // push_back may move the boxes.
    const Box box = boxes[chosen];
    const auto axis = static_cast<size_t>(box.axis);
    const auto first = items.begin() + static_cast<std::ptrdiff_t>(box.begin);
    const auto last = items.begin() + static_cast<std::ptrdiff_t>(box.end);
    // Only this box's range is reordered, so the ranges held by the other boxes keep their
    // colours.
    std::sort(first, last, [axis](const Item& a, const Item& b) {
      if (a.mean[axis] != b.mean[axis]) return a.mean[axis] < b.mean[axis];
      return a.mean < b.mean;  // a fixed order for equal keys
    });
    uint64_t total = 0;
    for (size_t i = box.begin; i < box.end; ++i) total += items[i].colour.count;
    // Cut at the weighted median, keeping at least one colour on each side.
    uint64_t running = 0;
    size_t cut = box.begin + 1;
    // The loop stops before the last item, so the right side is never empty. Counts 5, 1, 2 cut
    // after the first (10 >= 8); counts 1, 1, 6 never reach half before the last item and cut
    // after the second.
    for (size_t i = box.begin; i + 1 < box.end; ++i) {
      running += items[i].colour.count;
      cut = i + 1;
      if (running * 2 >= total) break;
    }
    boxes[chosen] = measure(items, box.begin, cut);
    boxes.push_back(measure(items, cut, box.end));
  }

  std::vector<RgbQuad> palette;
  palette.reserve(boxes.size());
  for (const Box& box : boxes) {
    WeightedColour sum;
    for (size_t i = box.begin; i < box.end; ++i) {
      sum.count += items[i].colour.count;
      sum.sumBlue += items[i].colour.sumBlue;
      sum.sumGreen += items[i].colour.sumGreen;
      sum.sumRed += items[i].colour.sumRed;
    }
    palette.push_back({roundedMean(sum.sumBlue, sum.count), roundedMean(sum.sumGreen, sum.count),
                       roundedMean(sum.sumRed, sum.count), 0});
  }
  return palette;
}

NearestEntryFinder::NearestEntryFinder(const std::vector<RgbQuad>& palette) {
  // An index is handed out as a uint8_t, so entries past the first 256 are left out.
  for (size_t i = 0; i < palette.size() && i < 256; ++i) {
    byGreen_.push_back({palette[i].blue, palette[i].green, palette[i].red, static_cast<uint8_t>(i)});
  }
  std::sort(byGreen_.begin(), byGreen_.end(), [](const Entry& a, const Entry& b) {
    return a.green != b.green ? a.green < b.green : a.index < b.index;
  });
}

uint8_t NearestEntryFinder::find(uint8_t blue, uint8_t green, uint8_t red) const {
  if (byGreen_.empty()) return 0;
  const auto start = static_cast<size_t>(std::lower_bound(byGreen_.begin(), byGreen_.end(),
                                                          static_cast<int>(green),
                                                          [](const Entry& e, int g) { return e.green < g; }) -
                                         byGreen_.begin());
  int bestDistance = -1;
  uint8_t best = 0;
  auto consider = [&](const Entry& e) {
    const int db = e.blue - blue, dg = e.green - green, dr = e.red - red;
    const int distance = db * db + dg * dg + dr * dr;
    if (bestDistance < 0 || distance < bestDistance || (distance == bestDistance && e.index < best)) {
      bestDistance = distance;
      best = e.index;
    }
  };
  // Walk outwards from the entries of the same green; stop on a side once its green
  // distance alone exceeds the best distance.
  size_t up = start, down = start;
  // up is the next entry to try at or above the wanted green; down is one past the next entry
  // below it, hence the down - 1 further on.
  bool upOpen = up<byGreen_.size(), downOpen = down> 0;
  while (upOpen || downOpen) {
    if (upOpen) {
      const Entry& e = byGreen_[up];
      const int dg = e.green - green;
      // The test is strict because an entry at exactly the best distance may still win by its
      // lower index. With greens 10, 20, 30, a wanted green of 19 and a distance of 5 found at 20,
      // both sides close at once: 81 and 121 exceed 5.
      if (bestDistance >= 0 && dg * dg > bestDistance) {
        upOpen = false;
      } else {
        consider(e);
        upOpen = ++up < byGreen_.size();
      }
    }
    if (downOpen) {
      const Entry& e = byGreen_[down - 1];
      const int dg = e.green - green;
      if (bestDistance >= 0 && dg * dg > bestDistance) {
        downOpen = false;
      } else {
        consider(e);
        downOpen = --down > 0;
      }
    }
  }
  return best;
}

}  // namespace glyph
