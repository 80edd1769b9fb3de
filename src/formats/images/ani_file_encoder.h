#pragma once
// Animated cursor files written out, in the order readers expect:
//
//   RIFF 'ACON'
//     LIST 'INFO' { INAM, IART }   only when a title or an author is given
//     anih                         the header
//     rate                         only when a step's rate differs from the header's iDispRate
//     seq                          only when a step shows another frame than its own number
//     LIST 'fram' { icon ... }     one chunk per frame, its bytes as given
//
// From the header the encoder takes iWidth, iHeight, iBitCount, nPlanes and iDispRate; it
// sets cbSize 36, nFrames and nSteps from the lists, and bfAttributes to AF_ICON, with
// AF_SEQUENCE when it writes a seq chunk. Odd chunks are padded with a zero byte. Decoding
// the result gives back the same frames, steps, texts and those header fields.
#include <cstdint>
#include <vector>

#include "formats/bytes/result.h"
#include "formats/images/ani_file_decoder.h"

namespace glyph {

// The file for animation: its frames (each a whole icon or cursor file, as
// encodeIconDirectory and encodeIconFile make them), its steps and its texts.
// Malformed when there are no frames or no steps, when a step names a frame beyond the list,
// when a frame does not begin with an icon or cursor directory or a text holds a zero byte;
// OverLimit past kMaxAniFrames, kMaxAniSteps or a chunk of 4 GiB; OutOfMemory.
Result<std::vector<uint8_t>> encodeAniFile(const AniFile& animation);

}  // namespace glyph
