#pragma once
// The one way an icon handle is made from stored icon-image bytes (an icon resource or an
// image of an icon file).
#include <cstdint>
#include <string>

#include "formats/bytes/result.h"
#include "formats/images/dib.h"
#include "win32/win_types.h"

namespace glyph {

// bits: a header whose height is twice the icon's, colour table, colour pixels and 1-bit
// mask, or a PNG image; size: its length. Gives the icon handle, or 0 (no bits, or bits that
// no icon can be made from). why, when given, receives the reason for a 0: the decoder's
// error, OutOfMemory when memory could not hold the picture, OverLimit when no icon handle
// is left. The bytes are decoded once.
HICON IconFromBits(const uint8_t* bits, uint32_t size, Error* why);
// The same, with why receiving the reason's text.
HICON IconFromBits(const uint8_t* bits, uint32_t size, std::string* why = nullptr);

// IconFromBits in two steps, for loading many pictures at once: the decode, which touches
// no handle and may run on any thread, and the handle, made on the loading thread so that
// handles are numbered in load order. IconFromDecoded(DecodeIconBits(b, n)) gives what
// IconFromBits(b, n) gives, and the two reasons are those IconFromBits reports. Memory that
// runs out in the decode throws std::bad_alloc, so that a decode run ahead can be tried
// again on the loading thread.
Result<IconImage> DecodeIconBits(const uint8_t* bits, uint32_t size);
// 0 only when no icon handle is left.
HICON IconFromDecoded(IconImage icon);
// The handle for what DecodeIconBits gave, or 0 with why (when given) set as IconFromBits
// sets it.
HICON IconFromDecoded(Result<IconImage> decoded, Error* why);
HICON IconFromDecoded(Result<IconImage> decoded, std::string* why);

}  // namespace glyph
