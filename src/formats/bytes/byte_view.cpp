/*
 * Cuts smaller views out of a larger one without copying, so the bytes must outlive every view
 * made here. subview and tail refuse a region that leaves the data, while clamp shortens it.
 */
#include "formats/bytes/byte_view.h"

#include <cstdio>

namespace glyph {

std::string hexOffset(uint64_t offset) {
  // The longest text is "0x", 16 digits and the terminating zero, 19 bytes in all.
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(offset));
  return text;
}

Result<ByteView> ByteView::subview(uint64_t offset, uint64_t length, const char* what) const {
  if (!contains(offset, length)) {
    return Error{ErrorCode::OutOfRange, std::string(what) + ": " + std::to_string(length) + " bytes at " +
                                            hexOffset(offset) + " run past end of data (" +
                                            std::to_string(size_) + " bytes)"};
  }
  return ByteView(data_ + offset, static_cast<size_t>(length));
}

Result<ByteView> ByteView::tail(uint64_t offset, const char* what) const {
  // An offset equal to the size passes and gives an empty view.
  if (offset > size_) {
    return Error{ErrorCode::OutOfRange,
                 std::string(what) + ": offset " + hexOffset(offset) + " lies past end of data"};
  }
  return ByteView(data_ + offset, size_ - static_cast<size_t>(offset));
}

ByteView ByteView::clamp(uint64_t offset, uint64_t length) const {
  // Returning here also keeps the subtraction below from wrapping. In a 10-byte view, 4 bytes from
  // offset 8 come back as 2.
  if (offset >= size_) return ByteView();
  const uint64_t left = size_ - offset;
  return ByteView(data_ + offset, static_cast<size_t>(length < left ? length : left));
}

}  // namespace glyph
