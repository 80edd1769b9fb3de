/*
 * Compares decoded pictures pixel by pixel, and checks or rebuilds the raw bytes of icon images
 * and bitmap files. The byte helpers read header fields at fixed offsets, which lie 14 higher in a
 * bitmap file than in a packed bitmap or icon image because of the file header. The palette size
 * worked out from those fields then tells where the pixel rows begin or how long the block must
 * be.
 */
#include "writers/round_trip_fixtures.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace glyph::wtest {

std::string differences(const RgbaImage& expected, const RgbaImage& actual, PixelTolerance tolerance) {
  if (expected.width != actual.width || expected.height != actual.height) {
    std::ostringstream out;
    out << "size " << actual.width << "x" << actual.height << ", expected " << expected.width << "x"
        << expected.height;
    return out.str();
  }
  int count = 0;
  std::ostringstream first;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      const uint8_t* e = expected.pixel(x, y);
      const uint8_t* a = actual.pixel(x, y);
      bool same = !tolerance.alpha || e[3] == a[3];
      // Only the expected alpha decides whether colour is skipped, so an opaque pixel where a
      // clear one belongs is caught by the alpha check alone.
      if (tolerance.colourWhereClear || e[3] != 0) {
        for (int c = 0; c < 3; ++c) same = same && std::abs(e[c] - a[c]) <= tolerance.colour;
      }
      if (same) continue;
      // Counting goes on after the first mismatch, but only that one, in row order, is described.
      if (count++ == 0) {
        first << "pixel (" << x << ", " << y << ") is " << int{a[0]} << "," << int{a[1]} << "," << int{a[2]}
              << "," << int{a[3]} << ", expected " << int{e[0]} << "," << int{e[1]} << "," << int{e[2]} << ","
              << int{e[3]};
      }
    }
  }
  if (count == 0) return {};
  return first.str() + " (" + std::to_string(count) + " pixels differ)";
}

std::vector<std::string> filesIn(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files.push_back(entry.path().string());
  // Directory iteration has no set order. The sort compares text, so "10.ico" comes before
  // "2.ico".
  std::sort(files.begin(), files.end());
  return files;
}

bool isPng(const Bytes& image) { return image.size() >= 4 && image[0] == 0x89 && image[1] == 'P'; }

Bytes behindHeader(const Bytes& image) {
  return image.size() < 40 ? Bytes() : Bytes(image.begin() + 40, image.end());
}

bool storedAsWeWriteIt(const Bytes& image) {
  if (isPng(image) || get32(image, 0) != 40 || get32(image, 16) != 0) return false;
  const uint16_t depth = get16(image, 14);
  const uint32_t used = get32(image, 32);
  // Zero colours used means a full palette: at depth 4, both 0 and 16 pass.
  if (depth <= 8 && used != 0 && used != (1u << depth)) return false;
  if (depth == 1 && image[40] == 255) return false;  // monochrome, white first: bits are flipped
  // Some writers pad the mask rows wrongly; decoders read only the rows they expect.
  const auto width = static_cast<uint32_t>(get32(image, 4));
  // The header height of an icon image counts colour rows and mask rows together.
  const uint32_t height = get32(image, 8) / 2;
  const uint32_t palette = depth <= 8 ? 4u << depth : 0;
  // A 16x16 image at depth 8 needs 40 + 1024 + (16 + 4) * 16 = 1384 bytes.
  return image.size() == 40 + palette + (strideOf(depth, width) + strideOf(1, width)) * height;
}

namespace {
Bytes range(const Bytes& bytes, size_t at, size_t size) {
  // Both ends are clamped: 5 bytes asked for at 8 of 10 give 2, and a start past the end gives
  // none.
  at = std::min(at, bytes.size());
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at),
               bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), at + size)));
}

uint32_t paletteEntries(const Bytes& dib, size_t at) {
  if (get32(dib, at) == 12) {  // OS/2: 16-bit fields, the depth at offset 10
    const uint16_t coreDepth = get16(dib, at + 10);
    return coreDepth <= 8 ? 1u << coreDepth : 0;
  }
  const uint16_t depth = get16(dib, at + 14);
  const uint32_t used = get32(dib, at + 32);
  // Above 8 bits a zero count means no palette; at 8 or below it means a full one.
  return depth > 8 ? used : (used != 0 ? used : 1u << depth);
}
}  // namespace

void expectSameStoredBitmap(const Bytes& source, const Bytes& written) {
  const uint32_t headerSize = get32(source, 14);
  const auto height = static_cast<int32_t>(get32(source, 22));
  const uint16_t depth = get16(source, 28);
  // Height is read as signed because a negative one marks top-down rows. Sources that don't
  // qualify return without any check.
  if (headerSize < 40 || get32(source, 30) != 0 || height <= 0 || depth != get16(written, 28)) return;
  const uint32_t entries = depth > 8 ? 0 : paletteEntries(source, 14);
  EXPECT_EQ(range(written, 54, 4 * entries), range(source, 14 + headerSize, 4 * entries)) << "palette";
  const size_t rows = strideOf(depth, get32(source, 18)) * static_cast<uint32_t>(height);
  EXPECT_EQ(range(written, get32(written, 10), rows), range(source, get32(source, 10), rows)) << "rows";
}

Bytes bitmapFileFromPacked(const Bytes& packed) {
  const uint32_t headerSize = get32(packed, 0);
  const bool core = headerSize == 12;
  uint32_t colours = paletteEntries(packed, 0) * (core ? 3 : 4);
  // These three 4-byte masks sit between a 40-byte header and the rows, so they push the row
  // offset back.
  if (!core && headerSize == 40 && get32(packed, 16) == 3) colours += 12;  // bit-field masks
  Bytes out;
  putBitmapFileHeader(out, 14 + static_cast<uint32_t>(packed.size()), 14 + headerSize + colours);
  out.insert(out.end(), packed.begin(), packed.end());
  return out;
}

Bytes singleImageIco(const Bytes& image, uint8_t width, uint8_t height, uint16_t bitCount) {
  IcoEntry entry;
  entry.image = image;
  entry.width = width;
  entry.height = height;
  entry.bitCount = bitCount;
  return icoFile({entry});
}

}  // namespace glyph::wtest
