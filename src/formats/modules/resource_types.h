#pragma once
// Resource types by their published numbers, the same in PE and NE modules.
#include <cstdint>

namespace glyph {

inline constexpr uint16_t RT_CURSOR = 1;
inline constexpr uint16_t RT_BITMAP = 2;
inline constexpr uint16_t RT_ICON = 3;
inline constexpr uint16_t RT_GROUP_CURSOR = 12;
inline constexpr uint16_t RT_GROUP_ICON = 14;
// Animated cursors and icons: each a whole animated cursor file (RIFF form ACON).
inline constexpr uint16_t RT_ANICURSOR = 21;
inline constexpr uint16_t RT_ANIICON = 22;

}  // namespace glyph
