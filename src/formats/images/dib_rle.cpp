#include "formats/images/dib_rle.h"

#include "formats/bytes/byte_reader.h"

namespace glyph {
namespace {

// Writes pixels at a cursor that only ever moves forward within the current row.
class RowCursor {
 public:
  RowCursor(const RleTarget& target, uint16_t bitsPerPixel) : t_(target), bpp_(bitsPerPixel) {}

  bool pastTop() const { return y_ >= t_.height; }
  // At or past the row's end nothing more lands in this row until an end of line or delta.
  bool pastRowEnd() const { return x_ >= t_.width; }

  void put(uint8_t index) {
    if (x_ < t_.width && y_ < t_.height) {
      const uint64_t row = static_cast<uint64_t>(y_) * t_.stride;
      if (bpp_ == 8) {
        t_.bits[row + x_] = index;
      } else {
        uint8_t& byte = t_.bits[row + x_ / 2];
        byte = (x_ % 2 == 0) ? static_cast<uint8_t>((byte & 0x0F) | (index << 4))
                             : static_cast<uint8_t>((byte & 0xF0) | (index & 0x0F));
      }
    }
    if (x_ <= t_.width) ++x_;  // beyond the row's end, further pixels are dropped
  }

  void endOfLine() {
    x_ = 0;
    ++y_;
  }

  void move(uint8_t dx, uint8_t dy) {
    x_ = x_ + dx > t_.width ? t_.width + 1 : x_ + dx;
    y_ = dy > t_.height - y_ ? t_.height : y_ + dy;  // y_ < height here
  }

 private:
  const RleTarget& t_;
  uint16_t bpp_;
  uint32_t x_ = 0;
  uint32_t y_ = 0;
};

// The color of pixel i of an encoded run or literal byte: RLE4 alternates the high and
// low nibbles.
uint8_t pixelOf(uint8_t value, uint16_t bitsPerPixel, unsigned i) {
  if (bitsPerPixel == 8) return value;
  return i % 2 == 0 ? static_cast<uint8_t>(value >> 4) : static_cast<uint8_t>(value & 0x0F);
}

}  // namespace

bool expandRle(ByteView stream, uint16_t bitsPerPixel, const RleTarget& target) {
  ByteReader in(stream);
  RowCursor cursor(target, bitsPerPixel);
  while (!cursor.pastTop()) {
    auto count = in.u8();
    auto value = in.u8();
    if (!count || !value) return false;
    if (*count > 0) {  // encoded run
      // Stops at the row's end: two bytes of stream must not cost 255 steps each once
      // nothing lands any more, or a long stream of runs past the end takes minutes.
      for (unsigned i = 0; i < *count && !cursor.pastRowEnd(); ++i) {
        cursor.put(pixelOf(*value, bitsPerPixel, i));
      }
      continue;
    }
    switch (*value) {
      case 0:
        cursor.endOfLine();
        break;
      case 1:
        return true;
      case 2: {
        auto dx = in.u8();
        auto dy = in.u8();
        if (!dx || !dy) return false;
        cursor.move(*dx, *dy);
        break;
      }
      default: {  // literal run of *value pixels, padded to a 16-bit boundary
        const unsigned pixels = *value;
        const unsigned bytes = bitsPerPixel == 8 ? pixels : (pixels + 1) / 2;
        uint8_t packed = 0;
        for (unsigned i = 0; i < pixels; ++i) {
          if (bitsPerPixel == 8 || i % 2 == 0) {
            auto next = in.u8();
            if (!next) return false;
            packed = *next;
          }
          cursor.put(pixelOf(packed, bitsPerPixel, i));
        }
        if (bytes % 2 != 0 && !in.skip(1)) return false;
        break;
      }
    }
  }
  return true;
}

}  // namespace glyph
