#pragma once
// Straight RGBA pictures into PNG files through libpng's writer. Each picture is stored in
// the smallest colour type that holds its pixels exactly, colour of transparent pixels
// included: grey (1, 2, 4 or 8 bits), a palette (1, 2, 4 or 8 bits, alpha in tRNS), RGB,
// grey or RGB with one transparent colour in tRNS, grey with alpha, or RGBA. Not
// interlaced, at zlib's default compression level, with libpng's default row filters.
#include <cstdint>
#include <vector>

#include "formats/bytes/result.h"
#include "formats/images/rgba_pixels.h"

namespace glyph {

enum class PngColourType : uint8_t {
  Grey = 0,
  Rgb = 2,
  Palette = 3,
  GreyAlpha = 4,
  Rgba = 6,
};

// How a picture is stored: the IHDR colour type and bit depth, and whether tRNS is written.
struct PngLayout {
  PngColourType colourType = PngColourType::Rgba;
  uint8_t bitDepth = 8;
  bool transparencyChunk = false;
};

// The layout encodePng chooses for picture.
PngLayout choosePngLayout(const RgbaPixels& picture);

// Smallest: the smallest exact colour type, as above. Rgba: always 8-bit RGBA, the one form
// every reader of PNG images inside icon files takes whole (some drop a palette's or a colour
// key's transparency there, and show masked pixels opaque).
enum class PngForm : uint8_t { Smallest, Rgba };

Result<std::vector<uint8_t>> encodePng(const RgbaPixels& picture, PngForm form = PngForm::Smallest);

}  // namespace glyph
