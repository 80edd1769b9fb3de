#pragma once
// The one checked allocation: a buffer of file-sized data that may not be available. A
// failure is the caller's to report for that picture or file alone.
#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <optional>
#include <string>
#include <vector>

#include "formats/bytes/result.h"

namespace glyph {

// The reason given for a picture that memory could not hold.
inline constexpr const char* kOutOfMemoryForPixels = "out of memory for its pixels";

// The errors for memory that could not be had: a picture's pixels, or a buffer of bytes.
inline Error outOfMemoryForPixels() { return Error{ErrorCode::OutOfMemory, kOutOfMemoryForPixels}; }
inline Error outOfMemoryFor(uint64_t bytes) {
  return Error{ErrorCode::OutOfMemory, "out of memory for " + std::to_string(bytes) + " bytes"};
}

// Bytes is a byte vector: a plain one starts zeroed, FileBytes leaves its bytes unwritten.
template <class Bytes = std::vector<uint8_t>>
std::optional<Bytes> tryAllocateBytes(size_t size) {
  try {
    Bytes bytes;
    bytes.resize(size);
    return bytes;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  } catch (const std::length_error&) {
    return std::nullopt;
  }
}

}  // namespace glyph
