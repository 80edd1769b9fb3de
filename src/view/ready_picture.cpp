#include "view/ready_picture.h"

#include <algorithm>
#include <vector>

#include "formats/images/dib_convert.h"

namespace glyph {
namespace {

// Rows of a Dib are stored bottom-up; the images here are top-down.
uint32_t storedRow(const Dib& dib, int topRow) { return static_cast<uint32_t>(dib.height - 1 - topRow); }

bool validBand(int height, int& top, int& bottom) {
  top = std::max(top, 0);
  bottom = std::min(bottom, height);
  return top < bottom;
}

// One row of BGRA bytes into QImage pixels; alpha as given.
void storeRow(const uint8_t* bgra, int width, QRgb* out) {
  for (int x = 0; x < width; ++x, bgra += 4) out[x] = qRgba(bgra[2], bgra[1], bgra[0], bgra[3]);
}

// The same, premultiplied by alpha on the way: the form the painter blends fastest.
void storeRowPremultiplied(const uint8_t* bgra, int width, QRgb* out) {
  for (int x = 0; x < width; ++x, bgra += 4) out[x] = qPremultiply(qRgba(bgra[2], bgra[1], bgra[0], bgra[3]));
}

// The bit of a 1-bit Dib at x in stored row `row`; 0 where the Dib has no such pixel, so a
// short mask leaves the picture opaque.
uint8_t maskBit(const Dib& mask, bool wellFormed, int x, int row) {
  if (!wellFormed || x >= mask.width || row < 0 || row >= mask.height) return 0;
  const uint8_t* bits = mask.bits.data() + static_cast<size_t>(row) * mask.stride();
  return paletteIndexAt(bits, static_cast<uint32_t>(x), 1);
}

// Rows [top, bottom) in format, converted straight from the stored rows: RGB32 and ARGB32
// take the pixels as they are, ARGB32_Premultiplied premultiplies them in the same pass.
QImage bandImage(const Dib& bitmap, int top, int bottom, QImage::Format format, uint8_t alphaWhenNone) {
  QImage image(bitmap.width, bottom - top, format);
  if (image.isNull()) return image;
  const auto store = format == QImage::Format_ARGB32_Premultiplied ? storeRowPremultiplied : storeRow;
  std::vector<uint8_t> row(static_cast<size_t>(bitmap.width) * 4);
  for (int y = top; y < bottom; ++y) {
    readRowBgra(bitmap, storedRow(bitmap, y), row.data(), alphaWhenNone);
    store(row.data(), bitmap.width, reinterpret_cast<QRgb*>(image.scanLine(y - top)));
  }
  return image;
}

}  // namespace

std::optional<ReadyPicture> RenderBitmap(const Dib& bitmap, int top, int bottom) {
  if (!isWellFormed(bitmap) || !validBand(bitmap.height, top, bottom)) return std::nullopt;
  // A plain copy shows the colour bytes only, whatever the fourth byte holds.
  ReadyPicture ready{bandImage(bitmap, top, bottom, QImage::Format_RGB32, 255), QImage()};
  if (ready.image.isNull()) return std::nullopt;
  return ready;
}

QSize IconOwnSize(const IconImage& icon) {
  if (icon.color) return {icon.color->width, icon.color->height};
  return {icon.mask.width, icon.mask.height / 2};
}

std::optional<ReadyPicture> RenderIcon(const IconImage& icon, int top, int bottom) {
  const QSize size = IconOwnSize(icon);
  if (size.isEmpty() || !validBand(size.height(), top, bottom)) return std::nullopt;
  const Dib& mask = icon.mask;
  const bool maskOk = isWellFormed(mask) && mask.bitCount == 1;
  const int width = size.width();

  if (icon.color) {
    const Dib& colour = *icon.color;
    if (!isWellFormed(colour)) return std::nullopt;
    if (colour.bitCount == 32 && colour.hasAlpha) {
      // An alpha icon is blended by its alpha; its mask plays no part. One pass from the
      // stored pixels to premultiplied ones, with no straight-alpha image between.
      QImage image = bandImage(colour, top, bottom, QImage::Format_ARGB32_Premultiplied, 255);
      if (image.isNull()) return std::nullopt;
      return ReadyPicture{image, QImage()};
    }
  } else if (!maskOk) {
    return std::nullopt;
  }

  // Through the mask: AND, then XOR. Mask 0 shows the colour; mask 1 keeps the destination
  // and XORs the colour into it, so black there is transparent and anything else inverts.
  QImage image(width, bottom - top, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return std::nullopt;
  QImage xorImage;
  std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
  const int height = size.height();
  for (int y = top; y < bottom; ++y) {
    int andRow = 0;
    if (icon.color) {
      readRowBgra(*icon.color, storedRow(*icon.color, y), row.data(), 255);
      andRow = height - 1 - y;
    } else {
      // Monochrome: AND rows in the upper half, XOR rows (1 = white) in the lower half.
      andRow = 2 * height - 1 - y;
      for (int x = 0; x < width; ++x) {
        const uint8_t v = maskBit(mask, maskOk, x, height - 1 - y) ? 255 : 0;
        row[static_cast<size_t>(x) * 4 + 0] = v;
        row[static_cast<size_t>(x) * 4 + 1] = v;
        row[static_cast<size_t>(x) * 4 + 2] = v;
      }
    }
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y - top));
    for (int x = 0; x < width; ++x) {
      const uint8_t* px = row.data() + static_cast<size_t>(x) * 4;
      const QRgb colour = qRgb(px[2], px[1], px[0]);
      if (maskBit(mask, maskOk, x, andRow) == 0) {
        out[x] = colour;
        continue;
      }
      out[x] = 0;
      if ((colour & 0xFFFFFFu) == 0) continue;
      if (xorImage.isNull()) {
        xorImage = QImage(width, bottom - top, QImage::Format_RGB32);
        if (xorImage.isNull()) return std::nullopt;
        xorImage.fill(0xFF000000u);  // XOR with black changes nothing
      }
      reinterpret_cast<QRgb*>(xorImage.scanLine(y - top))[x] = colour;
    }
  }
  return ReadyPicture{image, xorImage};
}

QImage BitmapAsImage(const Dib& bitmap) {
  if (!isWellFormed(bitmap)) return QImage();
  if (bitmap.bitCount == 32 && bitmap.hasAlpha) {
    return bandImage(bitmap, 0, bitmap.height, QImage::Format_ARGB32, 255);
  }
  return bandImage(bitmap, 0, bitmap.height, QImage::Format_RGB32, 255);
}

}  // namespace glyph
