/*
 * Decodes an animated cursor into an object that owns both the bytes and the views into them, and
 * looks up a frame's rate.
 */
#include "formats/images/held_animation.h"

#include <utility>

namespace glyph {

Result<std::shared_ptr<const HeldAnimation>> holdAniFile(std::vector<uint8_t> bytes) {
  auto held = std::make_shared<HeldAnimation>();
  held->bytes = std::move(bytes);
  // Decoded after the move, so that the views point into the vector that held keeps.
  Result<AniFile> file = decodeAniFile(ByteView(held->bytes.data(), held->bytes.size()));
  if (!file) return file.error();
  held->file = std::move(file).value();
  return std::shared_ptr<const HeldAnimation>(std::move(held));
}

uint32_t frameRate(const AniFile& animation, uint32_t frame) {
  for (const AniStep& step : animation.steps) {
    if (step.frame == frame) return step.rate;
  }
  return animation.header.iDispRate;
}

}  // namespace glyph
