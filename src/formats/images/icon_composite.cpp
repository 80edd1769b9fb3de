#include "formats/images/icon_composite.h"

#include <new>

#include "formats/bytes/checked_math.h"
#include "formats/bytes/limits.h"
#include "formats/images/dib_convert.h"

namespace glyph {
namespace {

Error badSize(uint32_t width, uint32_t height) {
  return Error{ErrorCode::Malformed,
               "picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels"};
}

bool sizeOk(uint32_t width, uint32_t height) {
  return width != 0 && height != 0 && width <= limits::kMaxImageSide && height <= limits::kMaxImageSide;
}

Result<RgbaPixels> blankPicture(uint32_t width, uint32_t height) {
  if (!sizeOk(width, height)) return badSize(width, height);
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

Result<RgbaPixels> wholePicture(const Result<RgbaRows>& rows) {
  if (!rows) return rows.error();
  auto picture = blankPicture(rows->width(), rows->height());
  if (!picture) return picture;
  for (uint32_t y = 0; y < picture->height; ++y) rows->read(y, picture->row(y));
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

}  // namespace

PictureSize iconSize(const IconImage& icon) {
  if (icon.color) {
    return {static_cast<uint32_t>(icon.color->width), static_cast<uint32_t>(icon.color->height)};
  }
  return {static_cast<uint32_t>(icon.mask.width), static_cast<uint32_t>(icon.mask.height) / 2};
}

Result<RgbaPixels> compositeIcon(const IconImage& icon) { return wholePicture(RgbaRows::ofIcon(icon)); }

Result<RgbaPixels> bitmapPixels(const Dib& bitmap) { return wholePicture(RgbaRows::ofBitmap(bitmap)); }

Result<RgbaRows> RgbaRows::ofIcon(const IconImage& icon) {
  RgbaRows rows;
  if (!icon.color) {
    const Dib& mask = icon.mask;
    if (!usableMask(mask) || mask.height % 2 != 0) {
      return Error{ErrorCode::Malformed, "monochrome icon without a sound double-height mask"};
    }
    rows.form_ = Form::Monochrome;
    rows.width_ = static_cast<uint32_t>(mask.width);
    rows.height_ = static_cast<uint32_t>(mask.height) / 2;
  } else {
    const Dib& colour = *icon.color;
    if (!isWellFormed(colour)) return Error{ErrorCode::Malformed, "icon colour image is not well formed"};
    rows.form_ = Form::Icon;
    rows.colour_ = &colour;
    rows.width_ = static_cast<uint32_t>(colour.width);
    rows.height_ = static_cast<uint32_t>(colour.height);
    rows.alpha_ = colour.bitCount == 32 && colour.hasAlpha;
    rows.maskOk_ = usableMask(icon.mask);
    rows.oneBit_ = colour.bitCount == 1;
  }
  rows.mask_ = &icon.mask;
  if (!sizeOk(rows.width_, rows.height_)) return badSize(rows.width_, rows.height_);
  rows.bgra_.resize(size_t{rows.width_} * 4);
  return rows;
}

Result<RgbaRows> RgbaRows::ofBitmap(const Dib& bitmap) {
  if (!isWellFormed(bitmap)) return Error{ErrorCode::Malformed, "bitmap is not well formed"};
  RgbaRows rows;
  rows.form_ = Form::Bitmap;
  rows.colour_ = &bitmap;
  rows.width_ = static_cast<uint32_t>(bitmap.width);
  rows.height_ = static_cast<uint32_t>(bitmap.height);
  if (!sizeOk(rows.width_, rows.height_)) return badSize(rows.width_, rows.height_);

  // The image objects count alpha at 32 bits only; a 16-bit bit-field layout may carry an
  // alpha mask too (4-4-4-4, 1-5-5-5), and a PNG keeps it when any pixel uses it.
  if (bitmap.bitCount == 16 && bitmap.masks.alpha != 0) {
    const unsigned bytesPerPixel = 2;
    bool any = false;
    for (uint32_t row = 0; row < rows.height_ && !any; ++row) {
      const uint8_t* p = bitmap.bits.data() + size_t{row} * bitmap.stride();
      for (uint32_t x = 0; x < rows.width_ && !any; ++x, p += bytesPerPixel) {
        any = (static_cast<uint32_t>(p[0] | (p[1] << 8)) & bitmap.masks.alpha) != 0;
      }
    }
    if (any) {
      rows.withAlpha_ = bitmap;
      rows.withAlpha_->hasAlpha = true;
    }
  }
  rows.bgra_.resize(size_t{rows.width_} * 4);
  return rows;
}

void RgbaRows::read(uint32_t y, uint8_t* out) const {
  if (form_ == Form::Monochrome) {
    // Bottom-up, the XOR rows come first and the AND rows above them.
    const uint32_t xorRow = height_ - 1 - y;
    const uint32_t andRow = 2 * height_ - 1 - y;
    for (uint32_t x = 0; x < width_; ++x, out += 4) {
      const uint8_t v = maskBit(*mask_, true, x, xorRow) ? 255 : 0;
      if (maskBit(*mask_, true, x, andRow)) {
        storeMasked(true, v, v, v, out);
      } else {
        out[0] = out[1] = out[2] = v;
        out[3] = 255;
      }
    }
    return;
  }
  const uint32_t stored = height_ - 1 - y;
  readRowBgra(colour(), stored, bgra_.data(), 255);
  if (form_ == Form::Bitmap || alpha_) return storeRgba(bgra_.data(), width_, out);
  for (uint32_t x = 0; x < width_; ++x, out += 4) {
    const uint8_t* px = bgra_.data() + size_t{x} * 4;
    if (maskBit(*mask_, maskOk_, x, stored)) {
      storeMasked(oneBit_, px[2], px[1], px[0], out);
    } else {
      out[0] = px[2];
      out[1] = px[1];
      out[2] = px[0];
      out[3] = 255;
    }
  }
}

}  // namespace glyph
