#pragma once
// Drawing one picture at its place in the grid, as the image services draw: a bitmap copied
// unscaled from its top-left corner, an icon through its mask at the requested size.
#include <QRect>
#include <optional>

#include "win32/win_types.h"

class QPainter;

namespace glyph {

class PictureCache;

// Copies width by height pixels of the bitmap to (x, y); no more than the bitmap holds.
// Nothing is drawn outside clip (logical coordinates; no clip draws everything).
void DrawBitmap(QPainter& dc, PictureCache& cache, HBITMAP bitmap, QRect target,
                const std::optional<QRect>& clip);

// Draws the icon into target; a width or height of 0 takes the icon's own.
void DrawIcon(QPainter& dc, PictureCache& cache, HICON icon, QRect target, const std::optional<QRect>& clip);

// Where DrawIcon draws for target: the size with 0s replaced by the icon's own.
QRect IconDrawRect(HICON icon, QRect target);

}  // namespace glyph
