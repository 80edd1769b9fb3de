#pragma once
// Icon files written out: the directory (ICONDIR and one ICONDIRENTRY per image) with the
// images stored back to back behind it in entry order, each as a header-and-pixels block
// (see icon_image_encoder.h) or as a PNG stream.
//
// An entry holds the width and height (0 for a side of 256 or more; the height is the
// picture's, not doubled), colour count 0 (readers take the depth from the bit count),
// planes 1, the image's depth (32 for a PNG, which holds full colour and alpha), its size and
// its offset from the start of the file. A cursor file is the same but for its directory's
// type (2) and its entries, which hold each image's hotspot where planes and depth stand.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "formats/bytes/result.h"
#include "formats/images/icon_file_format.h"
#include "formats/images/icon_image_encoder.h"

namespace glyph {

// The most images one directory can count.
inline constexpr size_t kMaxIconFileImages = UINT16_MAX;

// The pixel of a cursor that points, from its top left.
struct CursorHotspot {
  uint16_t x = 0;
  uint16_t y = 0;
};

// What the directory says of one image.
struct IconFileImage {
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t bitCount = 0;
  uint32_t bytes = 0;
};
IconFileImage iconFileImageOf(const IconImageLayout& layout);
// A width x height picture stored as pngBytes of PNG.
IconFileImage pngIconFileImage(uint32_t width, uint32_t height, uint32_t pngBytes);

// The directory for images, the first stored right behind it: an icon file's, or, given the
// hotspot of each image, a cursor file's. OverLimit when there are more than
// kMaxIconFileImages or the file would outgrow its 32-bit offsets; Malformed when hotspots
// are given but not one for each image.
Result<std::vector<uint8_t>> encodeIconDirectory(
    std::span<const IconFileImage> images,
    std::optional<std::span<const CursorHotspot>> hotspots = std::nullopt);

// A whole icon file of one image: icon at wantedDepth (errors as planIconImage's, and
// OutOfMemory); with cursor, a cursor file whose image has that hotspot.
Result<std::vector<uint8_t>> encodeIconFile(const IconImage& icon, uint16_t wantedDepth,
                                            std::optional<CursorHotspot> cursor = std::nullopt);
// A whole icon (or, with cursor, cursor) file of one width x height image stored as the PNG
// stream png. OverLimit when the file would outgrow its 32-bit sizes.
Result<std::vector<uint8_t>> encodePngIconFile(std::span<const uint8_t> png, uint32_t width, uint32_t height,
                                               std::optional<CursorHotspot> cursor = std::nullopt);

}  // namespace glyph
