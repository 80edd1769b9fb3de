#pragma once
// The one way an icon handle is made from stored icon-image bytes (an icon resource or an
// image of an icon file).
#include <cstdint>
#include <string>

#include "win32/win_types.h"

namespace glyph {

// bits: a header whose height is twice the icon's, colour table, colour pixels and 1-bit
// mask, or a PNG image; size: its length. Gives the icon handle, or 0 (no bits, or bits that
// no icon can be made from). why, when given, receives the decoder's reason for a 0.
HICON IconFromBits(const uint8_t* bits, uint32_t size, std::string* why = nullptr);

}  // namespace glyph
