#pragma once
// The handle types and constants of the Windows services that the program was written
// against. Handles are 32-bit numbers; 0 means none.
#include <cstdint>

#include "formats/images/dib_compression.h"
#include "formats/modules/resource_types.h"

namespace glyph {

using HANDLE32 = uint32_t;
using HICON = uint32_t;
using HBITMAP = uint32_t;
using HDC = uint32_t;

inline constexpr uint32_t DIB_RGB_COLORS = 0;

inline constexpr uint32_t IMAGE_BITMAP = 0;
inline constexpr uint32_t LR_LOADFROMFILE = 0x10;

}  // namespace glyph
