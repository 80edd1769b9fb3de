/*
 * Splits a comma-separated text into icon sides, refusing the whole text at the first bad part.
 */
#include "writers/icon_set_sides.h"

#include <algorithm>
#include <charconv>

#include "writers/icon_set.h"

namespace glyph {

std::vector<uint32_t> IconSetSidesNamed(std::string_view text) {
  std::vector<uint32_t> sides;
  while (true) {
    const size_t comma = text.find(',');
    const std::string_view part = text.substr(0, comma);
    uint32_t side = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), side);
    // Parsing must end exactly at the part's end, so "16x" fails; "16," fails too, as its last
    // part is empty.
    if (part.empty() || error != std::errc() || end != part.data() + part.size() || side == 0 ||
        side > kMaxIconSetSide) {
      return {};
    }
    // Repeats are dropped: "16,32,16" gives 16, 32.
    if (std::find(sides.begin(), sides.end(), side) == sides.end()) sides.push_back(side);
    if (comma == std::string_view::npos) return sides;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace glyph
