#pragma once
// Icons and bitmaps as straight RGBA at their own size, for PNG files and thumbnails.
//
// Icons:
//  - a 32-bit colour image with alpha keeps its alpha; its mask plays no part, as in drawing;
//  - any other colour image takes its alpha from the mask: mask 0 is the colour, opaque;
//    mask 1 is transparent (0, 0, 0, 0), whatever colour lies under it, as other readers
//    and the shell's image lists show it (icons often keep leftover colour there);
//  - only in a 1-bit image, where a white pixel under the mask is the inverting stroke of
//    monochrome art (a text cursor's I-beam), that pixel is opaque black, so that the art
//    stays visible as on a white page. A 1-bit image is a monochrome icon (no colour image)
//    or a 1-bit colour image whose palette gives that pixel pure white; a monochrome icon
//    thus becomes black, white and transparent.
// A mask that does not match the colour image leaves the picture opaque, as drawing does.
//
// Bitmaps: opaque, unless a 32-bit one has a non-zero fourth byte somewhere or the alpha mask
// of a bit-field layout is non-zero somewhere; then the alpha is kept. An alpha channel that
// is zero everywhere means no alpha: the picture would otherwise be invisible.
#include <optional>
#include <vector>

#include "formats/bytes/result.h"
#include "formats/images/dib.h"
#include "formats/images/rgba_pixels.h"

namespace glyph {

// The whole picture. OverLimit when it would take more than one buffer may hold.
Result<RgbaPixels> compositeIcon(const IconImage& icon);
Result<RgbaPixels> bitmapPixels(const Dib& bitmap);

// The same pictures a row at a time, top-down, for a caller that keeps only a few rows (a
// thumbnail of a large bitmap): any picture that loads can be read this way, whatever the
// size of its RGBA. The icon or bitmap must outlive the rows.
class RgbaRows {
 public:
  // Malformed when the picture cannot be read, as compositeIcon and bitmapPixels refuse it.
  static Result<RgbaRows> ofIcon(const IconImage& icon);
  static Result<RgbaRows> ofBitmap(const Dib& bitmap);

  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  // Row y (0 = top) as width() pixels of red, green, blue, alpha into out.
  void read(uint32_t y, uint8_t* out) const;

 private:
  enum class Form : uint8_t { Monochrome, Icon, Bitmap };
  RgbaRows() = default;
  const Dib& colour() const { return withAlpha_ ? *withAlpha_ : *colour_; }

  Form form_ = Form::Bitmap;
  const Dib* colour_ = nullptr;  // the colour picture or the bitmap; null when monochrome
  const Dib* mask_ = nullptr;
  std::optional<Dib> withAlpha_;  // a 16-bit bitmap whose alpha mask some pixel uses
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  bool alpha_ = false;   // an icon's colour picture carries alpha: its mask plays no part
  bool maskOk_ = false;  // an icon's mask can be read
  bool oneBit_ = false;  // an icon's colour picture has 1 bit a pixel
  mutable std::vector<uint8_t> bgra_;
};

// The width and height an icon has by itself (a monochrome icon: half its mask's height).
struct PictureSize {
  uint32_t width = 0;
  uint32_t height = 0;
};
PictureSize iconSize(const IconImage& icon);

}  // namespace glyph
