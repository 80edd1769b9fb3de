#pragma once
// PNG files written in code with libpng, for tests and benchmarks: any colour type and depth,
// optionally interlaced, with a palette and transparency, from samples laid out as the file
// stores them.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace glyph::test {

struct PngPicture {
  uint32_t width = 0;
  uint32_t height = 0;
  int colourType = 6;  // PNG_COLOR_TYPE_RGB_ALPHA
  int bitDepth = 8;
  bool interlaced = false;
  // Rows top-down, each packed to whole bytes as in the file (before filtering), samples of
  // 16 bits big-endian.
  std::vector<std::vector<uint8_t>> rows;
  std::vector<std::array<uint8_t, 3>> palette;  // red, green, blue: a PLTE chunk if not empty
  std::vector<uint8_t> paletteAlpha;            // a tRNS chunk for the first palette entries
  // A tRNS chunk naming the transparent colour (red, green, blue; red is the grey level).
  std::optional<std::array<uint16_t, 3>> transparentColour;
  int compressionLevel = -1;  // zlib's level; -1 leaves libpng's default
};

// The file, or empty when libpng refuses the picture.
std::vector<uint8_t> encodePng(const PngPicture& picture);

// A width x height 8-bit RGBA PNG of rgba, four bytes a pixel, rows top-down.
std::vector<uint8_t> encodeRgbaPng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba,
                                   int compressionLevel = -1);

}  // namespace glyph::test
