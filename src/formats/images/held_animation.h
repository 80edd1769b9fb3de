#pragma once
// An animated cursor file held whole: its bytes and the parts decodeAniFile finds in them,
// which are views of those bytes. The pictures of its frames share it, so that their group
// can be written again with the frames, steps and texts it was read with.
#include <cstdint>
#include <memory>
#include <vector>

#include "formats/bytes/result.h"
#include "formats/images/ani_file_decoder.h"

namespace glyph {

struct HeldAnimation {
  HeldAnimation() = default;
  HeldAnimation(const HeldAnimation&) = delete;  // file's views point into bytes
  HeldAnimation& operator=(const HeldAnimation&) = delete;

  std::vector<uint8_t> bytes;
  AniFile file;
};

// bytes decoded and kept: decodeAniFile's errors, or the animation.
Result<std::shared_ptr<const HeldAnimation>> holdAniFile(std::vector<uint8_t> bytes);

// The rate at which frame is shown: that of the first step that shows it, or the header's
// iDispRate for a frame that no step shows.
uint32_t frameRate(const AniFile& animation, uint32_t frame);

}  // namespace glyph
