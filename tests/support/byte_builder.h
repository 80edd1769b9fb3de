#pragma once
// Little-endian fields for fixtures built in code: append one to a growing buffer, overwrite
// one at an offset (to break exactly one field of a finished file), or read one back. The
// offset forms check their range, so a fixture that writes past its end fails loudly.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace glyph::test {

inline void put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline void put16(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  bytes.at(offset) = static_cast<uint8_t>(value);
  bytes.at(offset + 1) = static_cast<uint8_t>(value >> 8);
}

inline void put32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<uint8_t>(value >> (8 * i));
}

// Bytes in one row of bitCount * width bits, padded to a multiple of 4 bytes.
inline uint32_t strideOf(uint32_t bitCount, uint32_t width) { return (bitCount * width + 31) / 32 * 4; }

// The 14-byte header of a .bmp file: "BM", the file's size, reserved 0, the pixels' offset.
inline void putBitmapFileHeader(std::vector<uint8_t>& out, uint32_t fileSize, uint32_t pixelOffset) {
  out.push_back('B');
  out.push_back('M');
  put32(out, fileSize);
  put32(out, 0);
  put32(out, pixelOffset);
}

inline uint16_t get16(const std::vector<uint8_t>& bytes, size_t offset) {
  return static_cast<uint16_t>(bytes.at(offset) | (bytes.at(offset + 1) << 8));
}

inline uint32_t get32(const std::vector<uint8_t>& bytes, size_t offset) {
  return get16(bytes, offset) | (static_cast<uint32_t>(get16(bytes, offset + 2)) << 16);
}

}  // namespace glyph::test
