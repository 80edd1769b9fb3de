#pragma once
// Size arithmetic on values that come from files: every step says when it would wrap.
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

namespace glyph {

template <class T>
requires std::is_unsigned_v<T>
constexpr std::optional<T> checkedAdd(T a, T b) {
  if (a > std::numeric_limits<T>::max() - b) return std::nullopt;
  return static_cast<T>(a + b);
}

template <class T>
requires std::is_unsigned_v<T>
constexpr std::optional<T> checkedMul(T a, T b) {
  if (a != 0 && b > std::numeric_limits<T>::max() / a) return std::nullopt;
  return static_cast<T>(a * b);
}

// Bytes in one row of bitsPerPixel * width bits, padded to a multiple of 4 bytes.
constexpr std::optional<uint64_t> checkedStride(uint64_t bitsPerPixel, uint64_t width) {
  auto bits = checkedMul<uint64_t>(bitsPerPixel, width);
  if (!bits) return std::nullopt;
  auto padded = checkedAdd<uint64_t>(*bits, 31);
  if (!padded) return std::nullopt;
  return (*padded / 32) * 4;
}

}  // namespace glyph
