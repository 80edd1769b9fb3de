#pragma once
// A cursor over a ByteView. Each read checks that its bytes are there and returns Result;
// little-endian values are assembled byte by byte, never by casting pointers.
#include <cstdint>

#include "formats/bytes/byte_view.h"

namespace glyph {

class ByteReader {
 public:
  explicit ByteReader(ByteView view, uint64_t position = 0) : view_(view), position_(position) {}

  uint64_t position() const { return position_; }
  uint64_t remaining() const { return position_ <= view_.size() ? view_.size() - position_ : 0; }
  ByteView view() const { return view_; }

  Result<uint8_t> u8();
  Result<uint16_t> u16le();
  Result<uint32_t> u32le();
  Result<int32_t> i32le();
  // The next length bytes as a sub-view; the cursor moves past them.
  Result<ByteView> bytes(uint64_t length);
  Status skip(uint64_t length);
  Status seek(uint64_t position);

 private:
  Status need(uint64_t length) const;
  ByteView view_;
  uint64_t position_;
};

// Plain little-endian loads from a region the caller has already checked.
inline uint16_t loadU16le(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t loadU32le(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void storeU16le(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void storeU32le(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace glyph
