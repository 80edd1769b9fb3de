#pragma once
// The in-memory form of a bitmap object: it keeps the form it was made in, as a
// device-independent bitmap does.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/pixel_memory.h"
#include "formats/images/bitmap_info_header.h"

namespace glyph {

struct HeldAnimation;

// Channel masks of a bit-field layout. All zero means the plain layout of the depth
// (16 bits: 5-5-5; 32 bits: blue, green, red, fourth byte).
struct ChannelMasks {
  uint32_t red = 0;
  uint32_t green = 0;
  uint32_t blue = 0;
  uint32_t alpha = 0;
  bool isPlain() const { return red == 0 && green == 0 && blue == 0 && alpha == 0; }
  friend bool operator==(const ChannelMasks&, const ChannelMasks&) = default;
};

struct Dib {
  int32_t width = 0;             // 1 .. kMaxImageSide
  int32_t height = 0;            // 1 .. kMaxImageSide (rows are always held bottom-up)
  uint16_t bitCount = 0;         // 1, 4, 8, 16, 24 or 32
  std::vector<RgbQuad> palette;  // depths up to 8; may hold fewer than 2^bitCount entries
  ChannelMasks masks;            // 16 and 32 bits only
  bool hasAlpha = false;         // 32 bits: the fourth byte (or the alpha mask) carries alpha
  // height rows of stride() bytes, bottom row first. Growing it leaves the new bytes
  // uninitialised: whoever sizes it writes every byte, row padding included.
  PixelBytes bits;

  uint32_t stride() const { return ((static_cast<uint32_t>(width) * bitCount + 31u) / 32u) * 4u; }
};

// An icon: a colour bitmap and a 1-bit mask of the same size. A monochrome icon has no
// colour bitmap and a mask of twice the height: AND rows in the upper half, XOR rows in the
// lower half (so, bottom-up, the XOR rows come first).
struct IconImage {
  std::optional<Dib> color;
  Dib mask;
  // The PNG stream the picture was decoded from, when it was stored as one: a PNG file of
  // the picture is these bytes, as stored. Empty for a header-and-pixels image. Compressed,
  // so small beside the pixels it decodes to.
  std::vector<uint8_t> storedPng;
  // The animated cursor the picture is a frame of, held whole (see held_animation.h), so that
  // its group can be written again with its frames and steps as read. Null for other pictures.
  std::shared_ptr<const HeldAnimation> animation;
};

}  // namespace glyph
