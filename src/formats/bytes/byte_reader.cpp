/*
 * Every read, and skip too, passes through need before it touches data or moves the cursor. A
 * failed call therefore leaves the position where it was, and the caller may report it or try a
 * shorter read.
 */
#include "formats/bytes/byte_reader.h"

namespace glyph {

Status ByteReader::need(uint64_t length) const {
  // The constructor accepts a start past the end; from there even a length of 0 is refused.
  if (!view_.contains(position_, length)) {
    return Error{ErrorCode::Truncated, "need " + std::to_string(length) + " bytes at " +
                                           hexOffset(position_) + ", data has " +
                                           std::to_string(view_.size())};
  }
  return Ok();
}

Result<uint8_t> ByteReader::u8() {
  if (auto s = need(1); !s) return s.error();
  return view_.data()[position_++];
}

Result<uint16_t> ByteReader::u16le() {
  if (auto s = need(2); !s) return s.error();
  const uint16_t v = loadU16le(view_.data() + position_);
  position_ += 2;
  return v;
}

Result<uint32_t> ByteReader::u32le() {
  if (auto s = need(4); !s) return s.error();
  const uint32_t v = loadU32le(view_.data() + position_);
  position_ += 4;
  return v;
}

Result<int32_t> ByteReader::i32le() {
  auto v = u32le();
  if (!v) return v.error();
  // The same four bytes read as two's complement: 0xFFFFFFFF becomes -1.
  return static_cast<int32_t>(*v);
}

Result<ByteView> ByteReader::bytes(uint64_t length) {
  if (auto s = need(length); !s) return s.error();
  // The cast loses nothing, as need has shown length to be no larger than the view's size.
  ByteView out(view_.data() + position_, static_cast<size_t>(length));
  position_ += length;
  return out;
}

Status ByteReader::skip(uint64_t length) {
  if (auto s = need(length); !s) return s;
  position_ += length;
  return Ok();
}

Status ByteReader::seek(uint64_t position) {
  // A position equal to the size is allowed: the cursor then stands at the end with nothing
  // remaining.
  if (position > view_.size()) {
    return Error{ErrorCode::OutOfRange, "seek to " + hexOffset(position) + " past end of data"};
  }
  position_ = position;
  return Ok();
}

}  // namespace glyph
