#pragma once
// A large PE module made in memory for benchmarks: one .rsrc section with many numbered icon
// images and text-named icon groups, laid out as resource compilers lay them out.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace glyph::bench {

// icons RT_ICON resources numbered 1..icons (payloadBytes each) and one RT_GROUP_ICON named
// "GROUP<k>" for every iconsPerGroup icons.
std::vector<uint8_t> syntheticModule(uint32_t icons, uint32_t iconsPerGroup = 16, uint32_t payloadBytes = 64);

}  // namespace glyph::bench
