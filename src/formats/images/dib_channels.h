#pragma once
// The channel layout of a decoded 16- or 32-bit Dib: plain or bit fields, and whether the
// picture carries alpha.
#include "formats/images/dib.h"

namespace glyph {

// Sets dib.masks and dib.hasAlpha from the masks the file stored (all zero for BI_RGB) and
// the decoded pixels in dib.bits:
// - Masks equal to the plain layout of the depth (16 bits 5-5-5, 32 bits 8-8-8 in B,G,R
//   order) are stored as plain; masks that are all zero also mean the plain layout.
// - An alpha channel (the fourth byte of plain 32-bit pixels, or an alpha mask) counts only
//   when at least one pixel has a nonzero value in it. Writers that do not fill the fourth
//   byte leave it 0, and showing such a picture fully transparent is never what the user
//   wants; so a channel that is 0 everywhere is dropped (its mask cleared).
// - hasAlpha is set for 32-bit pictures whose alpha channel counts.
void settleChannels(Dib& dib, const ChannelMasks& stored);

}  // namespace glyph
