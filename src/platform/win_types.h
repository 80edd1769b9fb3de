#pragma once
// The handle types and constants of the Windows services that the program was written
// against. Handles are 32-bit numbers; 0 means none.
#include <cstdint>

namespace glyph {

using HANDLE32 = uint32_t;
using HICON = uint32_t;
using HBITMAP = uint32_t;
using HDC = uint32_t;

inline constexpr uint32_t BI_RGB = 0;
inline constexpr uint32_t BI_RLE8 = 1;
inline constexpr uint32_t BI_RLE4 = 2;
inline constexpr uint32_t BI_BITFIELDS = 3;
inline constexpr uint32_t BI_JPEG = 4;
inline constexpr uint32_t BI_PNG = 5;
inline constexpr uint32_t BI_ALPHABITFIELDS = 6;

inline constexpr uint32_t DIB_RGB_COLORS = 0;

inline constexpr uint32_t IMAGE_BITMAP = 0;
inline constexpr uint32_t LR_LOADFROMFILE = 0x10;

// Resource types by their published numbers.
inline constexpr uint16_t RT_BITMAP = 2;
inline constexpr uint16_t RT_ICON = 3;
inline constexpr uint16_t RT_GROUP_ICON = 14;

}  // namespace glyph
