#pragma once
// Icon files built in code: the 6-byte directory, one 16-byte entry per image, then the
// images back to back. Any directory field can be set to a wrong value to break a file.
#include <cstdint>
#include <vector>

#include "support/byte_builder.h"

namespace glyph::test {

// One entry and its image bytes. The directory fields default to what a writer would store.
struct IcoEntry {
  std::vector<uint8_t> image;
  uint8_t width = 0;  // 0 stands for 256
  uint8_t height = 0;
  uint8_t colorCount = 0;
  uint16_t planes = 1;
  uint16_t bitCount = 0;
  int64_t bytesInRes = -1;   // -1: the image's length
  int64_t imageOffset = -1;  // -1: where the file puts it
};

// The size field of an entry for a side in pixels: 256 and up are written as 0.
inline uint8_t icoSide(int side) { return static_cast<uint8_t>(side >= 256 ? 0 : side); }

// type 1 is an icon file, 2 a cursor file; count < 0 states the number of entries given.
inline std::vector<uint8_t> buildIcoFile(const std::vector<IcoEntry>& entries, uint16_t type = 1,
                                         int count = -1) {
  std::vector<uint8_t> out;
  put16(out, 0);
  put16(out, type);
  put16(out, count < 0 ? static_cast<uint32_t>(entries.size()) : static_cast<uint32_t>(count));
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(entries.size());
  for (const IcoEntry& e : entries) {
    out.insert(out.end(), {e.width, e.height, e.colorCount, 0});
    put16(out, e.planes);
    put16(out, e.bitCount);
    put32(out,
          e.bytesInRes < 0 ? static_cast<uint32_t>(e.image.size()) : static_cast<uint32_t>(e.bytesInRes));
    put32(out, e.imageOffset < 0 ? offset : static_cast<uint32_t>(e.imageOffset));
    offset += static_cast<uint32_t>(e.image.size());
  }
  for (const IcoEntry& e : entries) out.insert(out.end(), e.image.begin(), e.image.end());
  return out;
}

}  // namespace glyph::test
