#pragma once
// A non-owning view of file bytes. All reads from file data go through ByteView and
// ByteReader; bounds are checked in subtraction form so that no sum can wrap.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "formats/bytes/result.h"

namespace glyph {

// True when [offset, offset + length) lies inside size bytes; checked without a sum that wraps.
constexpr bool fitsWithin(uint64_t offset, uint64_t length, uint64_t size) {
  return offset <= size && length <= size - offset;
}

class ByteView {
 public:
  constexpr ByteView() = default;
  constexpr ByteView(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // True when [offset, offset + length) lies inside the view.
  bool contains(uint64_t offset, uint64_t length) const { return fitsWithin(offset, length, size_); }

  // The region [offset, offset + length); refused when it leaves this view.
  Result<ByteView> subview(uint64_t offset, uint64_t length, const char* what = "region") const;
  // Everything from offset to the end.
  Result<ByteView> tail(uint64_t offset, const char* what = "region") const;
  // At most length bytes from offset (shorter when the view ends first).
  ByteView clamp(uint64_t offset, uint64_t length) const;

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// "0x1F6": offsets in messages are written in hex.
std::string hexOffset(uint64_t offset);

}  // namespace glyph
