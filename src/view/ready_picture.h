#pragma once
// A picture converted once into what QPainter draws fastest, and the conversions that make
// it from the image objects behind the handles.
#include <QImage>
#include <optional>

#include "formats/images/dib.h"

namespace glyph {

struct ReadyPicture {
  // Bitmaps: the pixels, opaque (RGB32), as a plain copy shows them. Icons: premultiplied
  // ARGB, drawn over the destination; the mask's transparent pixels have alpha 0.
  QImage image;
  // Icons only: pixels where the mask keeps the destination and the colour is not black,
  // which the icon inverts (XOR). Null when the icon has none.
  QImage xorImage;

  qsizetype bytes() const { return image.sizeInBytes() + xorImage.sizeInBytes(); }
};

// Rows [top, bottom) of the picture, counted from its top row, so that a picture too large
// to keep whole can be converted band by band. Nothing for a broken object or an empty band.
std::optional<ReadyPicture> RenderBitmap(const Dib& bitmap, int top, int bottom);
std::optional<ReadyPicture> RenderIcon(const IconImage& icon, int top, int bottom);

// The width and height an icon draws at by itself.
QSize IconOwnSize(const IconImage& icon);

// The pixels of a bitmap as an independent image: ARGB when its fourth byte carries alpha,
// otherwise RGB32. Null for a broken bitmap.
QImage BitmapAsImage(const Dib& bitmap);

}  // namespace glyph
