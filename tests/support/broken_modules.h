#pragma once
// Modules whose resource tree is sound but some of whose resources cannot be read: their
// reader leaves those out and says so.
#include <cstdint>
#include <vector>

namespace glyph::test {

// A PE module with one icon group naming icon images 1 to good + broken (each the image
// given, 32x32); the data entries of the last `broken` images point outside every section.
std::vector<uint8_t> moduleWithUnreadableIcons(const std::vector<uint8_t>& image, uint16_t good,
                                               uint16_t broken);

}  // namespace glyph::test
