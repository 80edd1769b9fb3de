#pragma once
// The compression field of a bitmap header, by its published numbers.
#include <cstdint>

namespace glyph {

inline constexpr uint32_t BI_RGB = 0;
inline constexpr uint32_t BI_RLE8 = 1;
inline constexpr uint32_t BI_RLE4 = 2;
inline constexpr uint32_t BI_BITFIELDS = 3;
inline constexpr uint32_t BI_JPEG = 4;
inline constexpr uint32_t BI_PNG = 5;
inline constexpr uint32_t BI_ALPHABITFIELDS = 6;

}  // namespace glyph
