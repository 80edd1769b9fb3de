#include "view/picture_painter.h"

#include <QPaintEngine>
#include <QPainter>
#include <algorithm>

#include "win32/images/image_handles.h"
#include "view/picture_cache.h"

namespace glyph {
namespace {

// Draws one converted picture (whole or a band of rows starting at sourceTop) into the rows of
// dest that it covers; dest is where the whole picture goes at full size.
void drawReady(QPainter& dc, const ReadyPicture& ready, const QRect& dest, QSize own, int sourceTop) {
  const int rows = ready.image.height();
  QRect part = dest;
  QRect source(0, 0, ready.image.width(), rows);
  if (dest.size() == own) {
    part = QRect(dest.x(), dest.y() + sourceTop, dest.width(), rows);
  } else {
    // Scaled: the band's rows map proportionally into dest.
    const auto scaleY = [&](int row) {
      return dest.y() + static_cast<int>(static_cast<int64_t>(row) * dest.height() / own.height());
    };
    part = QRect(QPoint(dest.x(), scaleY(sourceTop)), QPoint(dest.right(), scaleY(sourceTop + rows) - 1));
  }
  dc.drawImage(part, ready.image, source);
  if (!ready.xorImage.isNull() && dc.paintEngine() != nullptr &&
      dc.paintEngine()->hasFeature(QPaintEngine::RasterOpModes)) {
    const QPainter::CompositionMode mode = dc.compositionMode();
    dc.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    dc.drawImage(part, ready.xorImage, source);
    dc.setCompositionMode(mode);
  }
}

// The rows of a picture of own size drawn into dest that clip reaches.
bool visibleRows(const QRect& dest, QSize own, const std::optional<QRect>& clip, int& top, int& bottom) {
  top = 0;
  bottom = own.height();
  if (!clip) return true;
  const QRect seen = dest.intersected(*clip);
  if (seen.isEmpty()) return false;
  const auto toSource = [&](int y) {
    return static_cast<int>(static_cast<int64_t>(y - dest.y()) * own.height() / dest.height());
  };
  top = std::clamp(toSource(seen.top()), 0, own.height());
  bottom = std::clamp(toSource(seen.bottom()) + 1, top, own.height());
  return top < bottom;
}

}  // namespace

void DrawBitmap(QPainter& dc, PictureCache& cache, HBITMAP bitmap, QRect target,
                const std::optional<QRect>& clip) {
  const Dib* dib = FindBitmap(bitmap);
  if (dib == nullptr) return;
  // Only what the bitmap holds is copied; the rest of the cell keeps the background.
  const QSize own(dib->width, dib->height);
  const QRect dest(target.topLeft(), target.size().boundedTo(own));
  if (dest.isEmpty() || (clip && !dest.intersects(*clip))) return;
  if (const ReadyPicture* ready = cache.Find(bitmap, ImageKind::Bitmap)) {
    dc.drawImage(dest.topLeft(), ready->image, QRect(QPoint(0, 0), dest.size()));
    return;
  }
  // Too large to keep: convert the rows in view only.
  int top = 0;
  int bottom = 0;
  if (!visibleRows(dest, dest.size(), clip, top, bottom)) return;
  if (auto band = RenderBitmap(*dib, top, bottom)) {
    dc.drawImage(QPoint(dest.x(), dest.y() + top), band->image,
                 QRect(0, 0, dest.width(), band->image.height()));
  }
}

QRect IconDrawRect(HICON icon, QRect target) {
  const IconImage* image = FindIcon(icon);
  if (image == nullptr) return {};
  const QSize own = IconOwnSize(*image);
  return {target.x(), target.y(), target.width() != 0 ? target.width() : own.width(),
          target.height() != 0 ? target.height() : own.height()};
}

void DrawIcon(QPainter& dc, PictureCache& cache, HICON icon, QRect target, const std::optional<QRect>& clip) {
  const IconImage* image = FindIcon(icon);
  if (image == nullptr) return;
  const QSize own = IconOwnSize(*image);
  const QRect dest = IconDrawRect(icon, target);
  if (own.isEmpty() || dest.isEmpty() || (clip && !dest.intersects(*clip))) return;
  if (const ReadyPicture* ready = cache.Find(icon, ImageKind::Icon)) {
    drawReady(dc, *ready, dest, own, 0);
    return;
  }
  int top = 0;
  int bottom = 0;
  if (!visibleRows(dest, own, clip, top, bottom)) return;
  if (auto band = RenderIcon(*image, top, bottom)) drawReady(dc, *band, dest, own, top);
}

}  // namespace glyph
