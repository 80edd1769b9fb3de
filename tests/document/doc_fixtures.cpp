/*
 * Builds bitmap and icon files byte by byte in memory, so the document's tests need no sample
 * files, and reads the image count back from icon files that were written. Both builders share one
 * info header writer, which keeps their pixel data uncompressed.
 */
#include "document/doc_fixtures.h"

#include "win32/images/image_handles.h"
#include "support/byte_builder.h"
#include "support/ico_builder.h"
#include "support/temp_dir.h"

namespace glyph::test {
namespace {

void PutInfoHeader(std::vector<unsigned char>& out, int32_t width, int32_t height, uint32_t bits) {
  put32(out, 40);
  put32(out, static_cast<uint32_t>(width));
  put32(out, static_cast<uint32_t>(height));
  put16(out, 1);
  put16(out, bits);
  // The fields above take 16 bytes; six zero fields of 4 bytes complete the 40 announced at the
  // start.
  for (int i = 0; i < 6; ++i) put32(out, 0);
}

}  // namespace

std::vector<unsigned char> BmpFileBytes(int32_t width, int32_t height, uint8_t shade) {
  const uint32_t pixels = strideOf(24, static_cast<uint32_t>(width)) * static_cast<uint32_t>(height);
  std::vector<unsigned char> out;
  putBitmapFileHeader(out, 14 + 40 + pixels, 14 + 40);
  PutInfoHeader(out, width, height, 24);
  out.insert(out.end(), pixels, shade);
  return out;
}

std::vector<unsigned char> IcoFileBytes(const std::vector<int32_t>& sizes) {
  std::vector<IcoEntry> entries;
  for (int32_t side : sizes) {
    IcoEntry& e = entries.emplace_back();
    // An icon's header counts the colour rows and the mask rows together, so side 16 is stored
    // with height 32.
    PutInfoHeader(e.image, side, side * 2, 24);
    e.image.insert(e.image.end(), strideOf(24, static_cast<uint32_t>(side)) * static_cast<uint32_t>(side),
                   static_cast<unsigned char>(side));
    // Zero mask bits make every pixel opaque.
    e.image.insert(e.image.end(), strideOf(1, static_cast<uint32_t>(side)) * static_cast<uint32_t>(side), 0);
    e.width = e.height = icoSide(side);
    e.bitCount = 24;
  }
  return buildIcoFile(entries);
}

int IconFileImageCount(const std::string& path) {
  const std::vector<unsigned char> bytes = readFile(path);
  if (bytes.size() < 6 || bytes[0] != 0 || bytes[1] != 0 || bytes[2] != 1 || bytes[3] != 0) {
    return -1;
  }
  return bytes[4] | (bytes[5] << 8);
}

}  // namespace glyph::test
