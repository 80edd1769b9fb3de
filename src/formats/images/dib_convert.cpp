/*
 * Turns the rows of a Dib into BGRA pixels or into rows of another depth. readRowBgra is the
 * common path: it picks the paletted or the direct reader by depth, and bit-field pixels go
 * through Channel. DepthConverter decides once, in its constructor, whether rows can be copied as
 * they stand; otherwise convertRow passes each row through scratch_, as palette indices or as
 * colours, and packs it. The readers do no bounds checks on rows, so isWellFormed must hold for
 * the Dib first.
 */
#include "formats/images/dib_convert.h"

#include <cstring>

#include "formats/bytes/checked_math.h"
#include "formats/bytes/limits.h"

namespace glyph {
namespace {

// One channel of a bit-field pixel, widened to 8 bits.
struct Channel {
  uint32_t mask = 0;
  unsigned shift = 0;
  uint32_t top = 0;     // the largest value of the channel once shifted down
  unsigned narrow = 0;  // channels wider than 8 bits keep their high 8 bits

  explicit Channel(uint32_t m) : mask(m) {
    // A zero mask has no lowest set bit for the loop below to find. top stays 0, which makes read
    // return 0 before it could divide by it.
    if (mask == 0) return;
    while (((mask >> shift) & 1u) == 0) ++shift;
    top = mask >> shift;
    // The loop tests bits against 32 first, because a mask of all 32 bits would otherwise lead to
    // a shift by 32, which is undefined.
    unsigned bits = 0;
    while (bits < 32 && (top >> bits) != 0) ++bits;
    if (bits > 8) narrow = bits - 8;
  }
  uint8_t read(uint32_t pixel) const {
    if (top == 0) return 0;
    const uint32_t value = (pixel & mask) >> shift;
    // A 10-bit channel has top 1023 and narrow 2, so 1023 becomes 255. An 8-bit channel has narrow
    // 0 and passes unchanged.
    if (top >= 255) return static_cast<uint8_t>(value >> narrow);
    // Scales 0..top to 0..255, and adding top / 2 rounds to nearest. With mask 0x7C00, top is 31
    // and a value of 16 gives (4080 + 15) / 31 = 132.
    return static_cast<uint8_t>((value * 255u + top / 2) / top);
  }
};

struct ChannelSet {
  Channel red, green, blue, alpha;
  bool useAlpha;
  // Both conditions are needed: settleChannels can leave a 16-bit Dib with an alpha mask but
  // hasAlpha false, and such a picture reads as having no alpha.
  ChannelSet(const ChannelMasks& m, bool hasAlpha)
      : red(m.red), green(m.green), blue(m.blue), alpha(m.alpha), useAlpha(hasAlpha && m.alpha != 0) {}
};

constexpr ChannelMasks kPlain16{0x7C00, 0x03E0, 0x001F, 0};
constexpr ChannelMasks kPlain32{0x00FF0000, 0x0000FF00, 0x000000FF, 0};

void readDirectRow(const Dib& dib, const uint8_t* row, uint8_t* out, uint8_t alphaWhenNone) {
  const auto width = static_cast<uint32_t>(dib.width);
  if (dib.bitCount == 24) {
    for (uint32_t x = 0; x < width; ++x, row += 3, out += 4) {
      out[0] = row[0];
      out[1] = row[1];
      out[2] = row[2];
      out[3] = alphaWhenNone;
    }
    return;
  }
  if (dib.bitCount == 32 && dib.masks.isPlain()) {
    for (uint32_t x = 0; x < width; ++x, row += 4, out += 4) {
      out[0] = row[0];
      out[1] = row[1];
      out[2] = row[2];
      out[3] = dib.hasAlpha ? row[3] : alphaWhenNone;
    }
    return;
  }
  const ChannelMasks masks = dib.masks.isPlain() ? (dib.bitCount == 16 ? kPlain16 : kPlain32) : dib.masks;
  // Built once per row, outside the pixel loop, since each Channel searches its mask bit by bit.
  const ChannelSet channels(masks, dib.hasAlpha);
  const unsigned bytes = dib.bitCount / 8u;
  for (uint32_t x = 0; x < width; ++x, row += bytes, out += 4) {
    const uint32_t pixel = bytes == 2 ? loadU16le(row) : loadU32le(row);
    out[0] = channels.blue.read(pixel);
    out[1] = channels.green.read(pixel);
    out[2] = channels.red.read(pixel);
    out[3] = channels.useAlpha ? channels.alpha.read(pixel) : alphaWhenNone;
  }
}

void readPalettedRow(const Dib& dib, const uint8_t* row, uint8_t* out, uint8_t alphaWhenNone) {
  const auto width = static_cast<uint32_t>(dib.width);
  for (uint32_t x = 0; x < width; ++x, out += 4) {
    const uint8_t index = paletteIndexAt(row, x, dib.bitCount);
    const RgbQuad c = index < dib.palette.size() ? dib.palette[index] : RgbQuad{};
    out[0] = c.blue;
    out[1] = c.green;
    out[2] = c.red;
    out[3] = alphaWhenNone;
  }
}

}  // namespace

bool isSupportedDepth(uint32_t bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
         bitCount == 32;
}

bool hasPlainLayout(const Dib& dib) {
  if (dib.bitCount != 16 && dib.bitCount != 32) return true;
  if (dib.masks.isPlain()) return true;
  if (dib.bitCount == 16) return dib.masks == kPlain16;
  ChannelMasks withoutAlpha = dib.masks;
  // Only the alpha mask of the fourth byte is set aside; another alpha mask stays in place and
  // makes the comparison fail.
  if (withoutAlpha.alpha == 0xFF000000u) withoutAlpha.alpha = 0;
  return withoutAlpha == kPlain32;
}

bool isWellFormed(const Dib& dib) {
  if (dib.width < 1 || dib.height < 1) return false;
  // Both sides are known to be positive here, so the casts keep their values. Limiting the width
  // before stride() is called also keeps its 32-bit product from wrapping.
  if (static_cast<uint32_t>(dib.width) > limits::kMaxImageSide ||
      static_cast<uint32_t>(dib.height) > limits::kMaxImageSide) {
    return false;
  }
  if (!isSupportedDepth(dib.bitCount)) return false;
  const auto size = checkedMul<uint64_t>(dib.stride(), static_cast<uint64_t>(dib.height));
  // A larger buffer is accepted. The palette length is not part of the test, because
  // readPalettedRow copes with a short palette.
  return size && dib.bits.size() >= *size;
}

void readRowBgra(const Dib& dib, uint32_t row, uint8_t* out, uint8_t alphaWhenNone) {
  const uint8_t* source = dib.bits.data() + static_cast<size_t>(row) * dib.stride();
  if (dib.bitCount <= 8) readPalettedRow(dib, source, out, alphaWhenNone);
  else readDirectRow(dib, source, out, alphaWhenNone);
}

// The converter keeps a reference to source, which must outlive it and stay unchanged. The stride
// is dereferenced without a test, relying on the precondition that source is well formed.
DepthConverter::DepthConverter(const Dib& source, uint16_t depth)
    : source_(source),
      depth_(depth),
      stride_(static_cast<uint32_t>(*checkedStride(depth, static_cast<uint64_t>(source.width)))) {
  copyRows_ = depth == source.bitCount && hasPlainLayout(source);
  if (copyRows_) {
    // The depth test stands before the shift because 1u << 32 is undefined. Entries beyond 2^depth
    // are dropped, as no index can reach them.
    for (size_t i = 0; i < source.palette.size() && depth <= 8 && i < (1u << depth); ++i) {
      mapping_.palette.push_back(source.palette[i]);
    }
    return;
  }
  scratch_.resize(static_cast<size_t>(source.width) * 4);
  if (depth <= 8) mapping_ = buildPaletteMapping(source, 1u << depth);
}

void DepthConverter::packIndices(const uint8_t* indices, uint8_t* out) const {
  const auto width = static_cast<uint32_t>(source_.width);
  // Clearing first is required, since the indices are ORed into the bytes below; it also zeroes
  // the padding.
  std::memset(out, 0, stride_);
  switch (depth_) {
    case 1:
      for (uint32_t x = 0; x < width; ++x) {
        // Pixel 10 goes to byte 1, shifted left by 5, which mirrors paletteIndexAt.
        out[x >> 3] = static_cast<uint8_t>(out[x >> 3] | ((indices[x] & 1u) << (7 - (x & 7))));
      }
      break;
    case 4:
      for (uint32_t x = 0; x < width; ++x) {
        const unsigned shift = (x & 1) ? 0 : 4;
        out[x >> 1] = static_cast<uint8_t>(out[x >> 1] | ((indices[x] & 0x0Fu) << shift));
      }
      break;
    default:
      std::memcpy(out, indices, width);
      break;
  }
}

void DepthConverter::convertRow(uint32_t row, uint8_t* out) {
  const uint8_t* source = source_.bits.data() + static_cast<size_t>(row) * source_.stride();
  if (copyRows_) {
    std::memcpy(out, source, stride_);
    return;
  }
  const auto width = static_cast<uint32_t>(source_.width);
  if (depth_ <= 8) {
    // The scratch row first holds colours (or nothing), then the new indices in its first
    // width bytes: each index is written at or before the colour it came from.
    uint8_t* indices = scratch_.data();
    if (source_.bitCount <= 8) {
      for (uint32_t x = 0; x < width; ++x) {
        // Paletted sources go from old index to new index without passing through colours.
        indices[x] = mapping_.indexMap[paletteIndexAt(source, x, source_.bitCount)];
      }
    } else {
      readRowBgra(source_, row, scratch_.data(), 0);
      // x must rise: index 1 overwrites a byte of pixel 0, which has been read by then, whereas a
      // falling loop would destroy colours still to be read.
      for (uint32_t x = 0; x < width; ++x) {
        const uint8_t* p = scratch_.data() + static_cast<size_t>(x) * 4;
        indices[x] = mapping_.mapColour(p[0], p[1], p[2]);
      }
    }
    packIndices(indices, out);
    return;
  }

  readRowBgra(source_, row, scratch_.data(), 0);
  const uint8_t* p = scratch_.data();
  // The loop writes pixels only, so the padding is cleared here: three 24-bit pixels fill 9 of 12
  // bytes.
  std::memset(out, 0, stride_);
  uint8_t* q = out;
  for (uint32_t x = 0; x < width; ++x, p += 4) {
    switch (depth_) {
      case 16: {
        // Each channel loses its low three bits, so 132 becomes 16 again, and bit 15 stays 0.
        const auto value = static_cast<uint16_t>(((p[2] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[0] >> 3));
        storeU16le(q, value);
        q += 2;
        break;
      }
      case 24:
        q[0] = p[0];
        q[1] = p[1];
        q[2] = p[2];
        q += 3;
        break;
      default:
        std::memcpy(q, p, 4);
        q += 4;
        break;
    }
  }
}

}  // namespace glyph
