/*
 * Settles how the pixels of a 16- or 32-bit Dib are to be read, by combining the stored masks with
 * a scan of the decoded pixels. The pixels must therefore be in place before settleChannels runs.
 */
#include "formats/images/dib_channels.h"

#include <cstddef>

#include "formats/bytes/byte_reader.h"

namespace glyph {
namespace {

constexpr ChannelMasks kPlain16{0x7C00, 0x03E0, 0x001F, 0};
constexpr ChannelMasks kPlain32{0x00FF0000, 0x0000FF00, 0x000000FF, 0};
constexpr uint32_t kPlain32Alpha = 0xFF000000;

// True when any pixel has a bit of mask set. Pixels are read row by row, skipping padding.
bool anyPixelHas(const Dib& dib, uint32_t mask) {
  const size_t stride = dib.stride();
  const size_t bytesPerPixel = dib.bitCount / 8u;
  for (size_t row = 0; row < static_cast<size_t>(dib.height); ++row) {
    const uint8_t* p = dib.bits.data() + row * stride;
    for (size_t x = 0; x < static_cast<size_t>(dib.width); ++x, p += bytesPerPixel) {
      const uint32_t pixel = bytesPerPixel == 4 ? loadU32le(p) : loadU16le(p);
      // One pixel is enough, so the scan goes through the whole picture only when the channel is
      // empty or used late.
      if ((pixel & mask) != 0) return true;
    }
  }
  return false;
}

}  // namespace

void settleChannels(Dib& dib, const ChannelMasks& stored) {
  dib.masks = {};
  dib.hasAlpha = false;
  if (dib.bitCount != 16 && dib.bitCount != 32) return;

  ChannelMasks masks = stored.isPlain() ? (dib.bitCount == 16 ? kPlain16 : kPlain32) : stored;
  if (dib.bitCount == 32 && stored.isPlain()) masks.alpha = kPlain32Alpha;  // BI_RGB's fourth byte
  if (masks.alpha != 0 && !anyPixelHas(dib, masks.alpha)) masks.alpha = 0;

  dib.hasAlpha = dib.bitCount == 32 && masks.alpha != 0;
  ChannelMasks colour = masks;
  colour.alpha = 0;
  // At 32 bits an alpha mask of 0xFF000000 still counts as plain, and hasAlpha alone tells whether
  // the fourth byte is used. At 16 bits an alpha mask that survived the scan makes the layout
  // differ from plain, so the masks are kept.
  const bool plain = dib.bitCount == 16
                         ? masks == kPlain16
                         : colour == kPlain32 && (masks.alpha == 0 || masks.alpha == kPlain32Alpha);
  if (!plain) dib.masks = masks;
}

}  // namespace glyph
