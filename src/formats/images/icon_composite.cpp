#include "formats/images/icon_composite.h"

#include <new>

#include "formats/bytes/checked_math.h"
#include "formats/bytes/limits.h"
#include "formats/images/dib_convert.h"

namespace glyph {
namespace {

Result<RgbaPixels> blankPicture(uint32_t width, uint32_t height) {
  if (width == 0 || height == 0 || width > limits::kMaxImageSide || height > limits::kMaxImageSide) {
    return Error{ErrorCode::Malformed,
                 "picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels"};
  }
  auto bytes = checkedMul<uint64_t>(uint64_t{width} * height, 4);
  if (!bytes || *bytes > limits::kMaxBufferBytes) {
    return Error{ErrorCode::OverLimit, "picture larger than the buffer limit"};
  }
  RgbaPixels picture;
  picture.width = width;
  picture.height = height;
  try {
    picture.rgba.resize(static_cast<size_t>(*bytes));
  } catch (const std::bad_alloc&) {
    return Error{ErrorCode::OverLimit, "no memory for the picture"};
  }
  return picture;
}

// The mask bit of pixel x in stored row `row` (0 = bottom); 0 where the mask has no such
// pixel, so a short or broken mask leaves the picture opaque.
uint8_t maskBit(const Dib& mask, bool usable, uint32_t x, uint32_t row) {
  if (!usable || x >= static_cast<uint32_t>(mask.width) || row >= static_cast<uint32_t>(mask.height)) {
    return 0;
  }
  return paletteIndexAt(mask.bits.data() + size_t{row} * mask.stride(), x, 1);
}

bool usableMask(const Dib& mask) { return mask.bitCount == 1 && isWellFormed(mask); }

// BGRA in, RGBA out; alpha as given.
void storeRgba(const uint8_t* bgra, uint32_t width, uint8_t* out) {
  for (uint32_t x = 0; x < width; ++x, bgra += 4, out += 4) {
    out[0] = bgra[2];
    out[1] = bgra[1];
    out[2] = bgra[0];
    out[3] = bgra[3];
  }
}

// A pixel whose mask bit is set is transparent, whatever colour lies under it: icons often
// keep leftover colour there. In a 1-bit image a white pixel under the mask is the inverting
// stroke of monochrome art (an I-beam, a cross-hair), written opaque black so that it stays
// visible, as on a white page.
void storeMasked(bool oneBit, uint8_t r, uint8_t g, uint8_t b, uint8_t* out) {
  const bool stroke = oneBit && r == 255 && g == 255 && b == 255;
  out[0] = out[1] = out[2] = 0;
  out[3] = stroke ? 255 : 0;
}

Result<RgbaPixels> monochromePicture(const Dib& mask) {
  if (!usableMask(mask) || mask.height % 2 != 0) {
    return Error{ErrorCode::Malformed, "monochrome icon without a sound double-height mask"};
  }
  const auto width = static_cast<uint32_t>(mask.width);
  const auto height = static_cast<uint32_t>(mask.height) / 2;
  auto picture = blankPicture(width, height);
  if (!picture) return picture;
  for (uint32_t y = 0; y < height; ++y) {
    // Bottom-up, the XOR rows come first and the AND rows above them.
    const uint32_t xorRow = height - 1 - y;
    const uint32_t andRow = 2 * height - 1 - y;
    uint8_t* out = picture->row(y);
    for (uint32_t x = 0; x < width; ++x, out += 4) {
      const uint8_t v = maskBit(mask, true, x, xorRow) ? 255 : 0;
      if (maskBit(mask, true, x, andRow)) {
        storeMasked(true, v, v, v, out);
      } else {
        out[0] = out[1] = out[2] = v;
        out[3] = 255;
      }
    }
  }
  return picture;
}

}  // namespace

PictureSize iconSize(const IconImage& icon) {
  if (icon.color) {
    return {static_cast<uint32_t>(icon.color->width), static_cast<uint32_t>(icon.color->height)};
  }
  return {static_cast<uint32_t>(icon.mask.width), static_cast<uint32_t>(icon.mask.height) / 2};
}

Result<RgbaPixels> compositeIcon(const IconImage& icon) {
  if (!icon.color) return monochromePicture(icon.mask);
  const Dib& colour = *icon.color;
  if (!isWellFormed(colour)) return Error{ErrorCode::Malformed, "icon colour image is not well formed"};
  const auto width = static_cast<uint32_t>(colour.width);
  const auto height = static_cast<uint32_t>(colour.height);
  auto picture = blankPicture(width, height);
  if (!picture) return picture;

  const bool alpha = colour.bitCount == 32 && colour.hasAlpha;
  const bool maskOk = usableMask(icon.mask);
  const bool oneBit = colour.bitCount == 1;
  std::vector<uint8_t> bgra(size_t{width} * 4);
  for (uint32_t y = 0; y < height; ++y) {
    const uint32_t stored = height - 1 - y;
    readRowBgra(colour, stored, bgra.data(), 255);
    uint8_t* out = picture->row(y);
    if (alpha) {
      storeRgba(bgra.data(), width, out);
      continue;
    }
    for (uint32_t x = 0; x < width; ++x, out += 4) {
      const uint8_t* px = bgra.data() + size_t{x} * 4;
      if (maskBit(icon.mask, maskOk, x, stored)) {
        storeMasked(oneBit, px[2], px[1], px[0], out);
      } else {
        out[0] = px[2];
        out[1] = px[1];
        out[2] = px[0];
        out[3] = 255;
      }
    }
  }
  return picture;
}

Result<RgbaPixels> bitmapPixels(const Dib& bitmap) {
  if (!isWellFormed(bitmap)) return Error{ErrorCode::Malformed, "bitmap is not well formed"};
  const auto width = static_cast<uint32_t>(bitmap.width);
  const auto height = static_cast<uint32_t>(bitmap.height);
  auto picture = blankPicture(width, height);
  if (!picture) return picture;

  // The image objects count alpha at 32 bits only; a 16-bit bit-field layout may carry an
  // alpha mask too (4-4-4-4, 1-5-5-5), and a PNG keeps it when any pixel uses it.
  std::optional<Dib> withAlpha;
  if (bitmap.bitCount == 16 && bitmap.masks.alpha != 0) {
    const unsigned bytesPerPixel = 2;
    bool any = false;
    for (uint32_t row = 0; row < height && !any; ++row) {
      const uint8_t* p = bitmap.bits.data() + size_t{row} * bitmap.stride();
      for (uint32_t x = 0; x < width && !any; ++x, p += bytesPerPixel) {
        any = (static_cast<uint32_t>(p[0] | (p[1] << 8)) & bitmap.masks.alpha) != 0;
      }
    }
    if (any) {
      withAlpha = bitmap;
      withAlpha->hasAlpha = true;
    }
  }
  const Dib& source = withAlpha ? *withAlpha : bitmap;
  std::vector<uint8_t> bgra(size_t{width} * 4);
  for (uint32_t y = 0; y < height; ++y) {
    readRowBgra(source, height - 1 - y, bgra.data(), 255);
    storeRgba(bgra.data(), width, picture->row(y));
  }
  return picture;
}

}  // namespace glyph
