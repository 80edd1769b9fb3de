#pragma once
// Animated cursor files (.ani, RIFF form ACON; see ani_format.h) taken apart into their
// frames, the steps that show them and the header's fields.
//
// Each frame is a view of the bytes of one whole icon or cursor file (reserved 0, type 1 or
// 2) that the icon file reader reads as it reads any .ico or .cur; its images are not
// checked here. The views point into the bytes given, which must outlive them.
//
// What is refused, with the structure and the offset in the message:
//   - not RIFF 'ACON' (Malformed, or Unsupported for another RIFF form);
//   - a chunk that runs past the chunk that holds it (OutOfRange), or past the file (Truncated);
//   - no anih chunk or no LIST 'fram', a second one of either, a second rate or seq chunk,
//     an anih of fewer than 36 bytes (Malformed, Truncated);
//   - frames stored as raw bitmaps, without the AF_ICON flag (Unsupported);
//   - no frames or no steps, more than kMaxAniFrames or kMaxAniSteps (Malformed, OverLimit);
//   - fewer icon chunks than the header counts, a frame that is not an icon directory;
//   - a rate or seq chunk shorter than the steps, a sequence entry beyond the frames, a
//     sequence announced by the flags but missing, more steps than frames and no sequence.
// Icon chunks beyond the header's count, unknown chunks and unknown lists are skipped; the
// walk descends only into the top level's LIST 'fram' and LIST 'INFO', so it is two levels
// deep at most and needs no recursion. A RIFF size larger than the file only bounds the walk:
// a file cut short is refused by the chunk that the cut breaks, under that chunk's name. A
// damaged LIST 'INFO' gives up its texts, never the file.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/bytes/byte_view.h"
#include "formats/images/ani_format.h"

namespace glyph {

// One step of the animation: which frame it shows and for how long, in jiffies (1/60 s).
struct AniStep {
  uint32_t frame = 0;
  uint32_t rate = 0;

  bool operator==(const AniStep&) const = default;
};

struct AniFile {
  ANIHEADER header;                   // as stored
  std::vector<ByteView> frames;       // header.nFrames of them, in list order
  std::vector<AniStep> steps;         // header.nSteps of them: the seq and rate chunks, or
                                      // frame i at iDispRate where they are absent
  std::optional<std::string> title;   // INAM of LIST 'INFO', as UTF-8
  std::optional<std::string> author;  // IART of LIST 'INFO', as UTF-8
};

// Texts end at their first zero byte. Valid UTF-8 is kept; other bytes are each taken as the
// character of the same number (Latin-1), as names of 16-bit modules are.
Result<AniFile> decodeAniFile(ByteView bytes);

}  // namespace glyph
