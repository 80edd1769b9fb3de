// Selecting by click, the colour under the pointer and the message pane's text.
#include <QImage>
#include <QPixmap>

#include "document/glyphcrate_doc.h"
#include "view/glyphcrate_view.h"
#include "view/status_texts.h"

namespace glyph {
namespace {

// Left and top edges inside, right and bottom edges outside; a cell of no width or height
// holds no point.
bool cellHolds(const QRect& cell, QPoint point) {
  const int64_t right = int64_t{cell.x()} + cell.width();
  const int64_t bottom = int64_t{cell.y()} + cell.height();
  return point.x() >= cell.x() && point.x() < right && point.y() >= cell.y() && point.y() < bottom;
}

// What the frame of item covers, in client coordinates, with a pixel to spare.
QRect frameArea(const ImageItem& item, QPoint scroll) {
  const int margin = grid::kFrameDistance + grid::kFramePenWidth;
  return CGlyphcrateView::GetItemRect(item).adjusted(-margin, -margin, margin, margin).translated(-scroll);
}

}  // namespace

void CGlyphcrateView::OnLButtonDown(QPoint point) {
  // The positions of the last paint are logical: add the scroll position.
  const QPoint scroll = GetScrollPosition();
  const QPoint logical = point + scroll;
  ImageItem* previous = document_.selected;
  document_.selected = nullptr;

  const FilterSections sections = SectionsOf(static_cast<DisplayFilter>(displayFilter));
  for (ImageListId id : sections.all()) {
    ImageItemList* list = ListOf(id);
    if (list == nullptr || document_.selected != nullptr) continue;
    for (ImageItem& item : *list) {
      if (cellHolds(GetItemRect(item), logical)) {
        document_.selected = &item;
        break;
      }
    }
  }

  // Repaint where the old frame was and where the new one goes; painting draws the frame of
  // the selection only, so the old one disappears and the new one is whole even where the
  // two share a line.
  if (previous != nullptr) viewport()->update(frameArea(*previous, scroll));
  if (document_.selected != nullptr) viewport()->update(frameArea(*document_.selected, scroll));
}

void CGlyphcrateView::OnMouseMove(QPoint point) {
  // The colour shown at the pointer, in client coordinates whatever the scroll position.
  // A pixel that cannot be read reads as all bits set: white.
  int red = 255;
  int green = 255;
  int blue = 255;
  if (viewport()->rect().contains(point)) {
    const QImage shown = viewport()->grab(QRect(point, QSize(1, 1))).toImage();
    if (!shown.isNull()) {
      const QRgb pixel = shown.pixel(0, 0);
      red = qRed(pixel);
      green = qGreen(pixel);
      blue = qBlue(pixel);
    }
  }
  status_.SetPaneText(kColourPane, ColourText(red, green, blue));
}

std::string CGlyphcrateView::StatusText() const {
  if (document_.selected != nullptr) return SelectionText(*document_.selected);
  return SummaryText(displayFilter, document_.icons.Count(), document_.standardIcons.Count(),
                     document_.bitmaps.Count(), document_.cursors.Count());
}

void CGlyphcrateView::UpdateStatusText() { status_.SetMessageText(StatusText()); }

}  // namespace glyph
