// The flowing grid: one flow routine measures for the layout and draws for the paint.
#include <QPainter>
#include <algorithm>
#include <limits>

#include "document/glyphcrate_doc.h"
#include "view/glyphcrate_view.h"
#include "view/picture_painter.h"

namespace glyph {
namespace {

constexpr int64_t kMaxCoordinate = std::numeric_limits<int32_t>::max();

// Positions are computed wide and kept in 32 bits; a sum past the largest value stops there
// instead of wrapping to a negative position.
int32_t saturate(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  kMaxCoordinate));
}

QColor rgbColour(uint32_t rgb) {
  return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>(rgb & 0xFF));
}

}  // namespace

ImageItemList* CGlyphcrateView::ListOf(ImageListId id) const { return document_.ListOf(id); }

void CGlyphcrateView::FlowItems(QPainter* target, FlowPoint& position, FlowPoint gap,
                                const FlowBounds& bounds, ImageItemList& list, bool draw) {
  const int32_t count = list.Count();
  if (count == 0) return;
  if (int64_t{position.y} + list.At(0).height > bounds.bottom) return;

  int64_t x = position.x;
  int64_t y = position.y;
  int64_t rowHeight = 0;
  const auto newRow = [&] {
    x = bounds.left;
    y = y + gap.y + rowHeight;
    rowHeight = 0;
  };
  for (int32_t i = 0; i < count; ++i) {
    ImageItem& item = list.At(i);
    if (draw) {
      item.drawX = saturate(x);
      item.drawY = saturate(y);
      if (target != nullptr) DrawItem(*target, item);
    }
    rowHeight = std::max<int64_t>(rowHeight, item.height);
    x = x + gap.x + item.width;
    const bool last = i + 1 == count;
    const int64_t nextWidth = last ? 0 : list.At(i + 1).width;
    const int64_t nextHeight = last ? 0 : list.At(i + 1).height;
    // The break test is made for the following picture before it is placed.
    if (int64_t{bounds.left} + x + nextWidth > bounds.right) newRow();
    if (y + nextHeight > bounds.bottom) {
      position = {saturate(x), saturate(y)};
      return;
    }
  }
  if (x != bounds.left) newRow();
  position = {saturate(x), saturate(y)};
}

void CGlyphcrateView::UpdateLayout() {
  FlowPoint position = grid::kOrigin;
  const QRect client = viewport()->rect();
  FlowBounds bounds{0, 0, client.width(), client.height()};
  bounds.left = grid::kOrigin.x;
  bounds.bottom = std::numeric_limits<int32_t>::max();  // the layout never cuts a row off
  const int32_t widest = document_.MaxVisibleWidth();
  if (int64_t{widest} + 8 > int64_t{bounds.right} - bounds.left) bounds.right = bounds.left + widest;

  const auto filter = static_cast<DisplayFilter>(displayFilter);
  const FilterSections sections = SectionsOf(filter);
  if (ImageItemList* first = ListOf(sections.first)) {
    FlowItems(nullptr, position, grid::kGap, bounds, *first, false);
  }
  if (filter == DisplayFilter::AllImages) {
    // The section space is reserved whether or not either list is empty.
    position.y = saturate(int64_t{position.y} + grid::kSectionSpace);
    FlowItems(nullptr, position, grid::kGap, bounds, document_.bitmaps, false);
    // Cursors, when there are any, in a section of their own below.
    if (document_.cursors.Count() > 0) {
      position.y = saturate(int64_t{position.y} + grid::kSectionSpace);
      FlowItems(nullptr, position, grid::kGap, bounds, document_.cursors, false);
    }
  }

  SetScrollSizes(QSize(saturate(int64_t{bounds.right} - bounds.left + 16), position.y));
  // Ready pictures of handles that the document has released are of no further use.
  cache_.DropReleased();
  viewport()->update();
  ScrollToPosition(QPoint(0, 0));
  layoutUnseen_ = true;
}

bool CGlyphcrateView::OnEraseBkgnd(QPainter& dc) {
  dc.fillRect(viewport()->rect(), rgbColour(grid::kBackground));
  return true;
}

void CGlyphcrateView::PaintClient(QPainter& dc, const QRect& exposedClient) {
  OnEraseBkgnd(dc);
  // As the framework prepares a window context: logical (0, 0) is the scrollable area's
  // top-left corner.
  const QPoint scroll = GetScrollPosition();
  dc.save();
  dc.translate(-scroll);
  // Nothing outside the client area is drawn, so a huge picture is converted only in part.
  const QRect client = viewport()->rect();
  const QRect exposed = exposedClient.isNull() ? client : exposedClient.intersected(client);
  Draw(dc, exposed.translated(scroll));
  dc.restore();
}

void CGlyphcrateView::OnDraw(QPainter& dc, const QRect& exposedLogical) {
  Draw(dc, exposedLogical.isNull() ? std::nullopt : std::optional<QRect>(exposedLogical));
}

void CGlyphcrateView::SizeCache() {
  cache_.SetBudget(ReadyBudget(qsizetype{viewport()->width()} * viewport()->height()));
}

void CGlyphcrateView::Draw(QPainter& dc, const std::optional<QRect>& exposedLogical) {
  SizeCache();
  exposed_ = exposedLogical;
  layoutUnseen_ = false;
  FlowPoint position = grid::kOrigin;
  const QRect client = viewport()->rect();
  FlowBounds bounds{0, 0, client.width(), client.height()};
  bounds.left = grid::kOrigin.x;
  bounds.right = std::max(client.width(), totalSize_.width());
  bounds.bottom = std::max(client.height(), totalSize_.height());

  switch (static_cast<DisplayFilter>(displayFilter)) {
    case DisplayFilter::StandardIconsOnly:
      FlowItems(&dc, position, grid::kGap, bounds, document_.standardIcons, true);
      break;
    case DisplayFilter::AllImages:
      FlowItems(&dc, position, grid::kGap, bounds, document_.icons, true);
      if (document_.icons.Count() > 0 && document_.bitmaps.Count() > 0) {
        DrawSeparator(dc, bounds.right, saturate(int64_t{position.y} + grid::kSeparatorOffset));
        position.y = saturate(int64_t{position.y} + grid::kSectionSpace);
      }
      FlowItems(&dc, position, grid::kGap, bounds, document_.bitmaps, true);
      if (document_.cursors.Count() > 0 && document_.icons.Count() + document_.bitmaps.Count() > 0) {
        DrawSeparator(dc, bounds.right, saturate(int64_t{position.y} + grid::kSeparatorOffset));
        position.y = saturate(int64_t{position.y} + grid::kSectionSpace);
      }
      FlowItems(&dc, position, grid::kGap, bounds, document_.cursors, true);
      break;
    case DisplayFilter::BitmapsOnly:
      FlowItems(&dc, position, grid::kGap, bounds, document_.bitmaps, true);
      break;
    case DisplayFilter::IconsOnly:
      FlowItems(&dc, position, grid::kGap, bounds, document_.icons, true);
      break;
    case DisplayFilter::CursorsOnly:
      FlowItems(&dc, position, grid::kGap, bounds, document_.cursors, true);
      break;
  }
  if (document_.selected != nullptr) {
    DrawSelectionFrame(dc, grid::kSelectionColour, *document_.selected);
  }
  exposed_.reset();
  UpdateStatusText();
}

void CGlyphcrateView::DrawItem(QPainter& dc, const ImageItem& item) {
  const QRect cell = GetItemRect(item);
  // A full cell bounds what is drawn, so one outside the exposed area is passed over without
  // looking at its picture. An icon's cell of 0 width or height still shows the icon at its
  // own size, so that one is always looked at.
  if (exposed_ && !cell.isEmpty() && !cell.intersects(*exposed_)) return;
  if (item.kind == ImageKind::Bitmap) {
    DrawBitmap(dc, cache_, item.handle, cell, exposed_);
  } else if (HoldsIcon(item.kind)) {
    DrawIcon(dc, cache_, item.handle, cell, exposed_);
  }
}

QRect CGlyphcrateView::GetItemRect(const ImageItem& item) {
  return {item.drawX, item.drawY, item.width, item.height};
}

void CGlyphcrateView::DrawSeparator(QPainter& dc, int32_t xEnd, int32_t y) {
  // A 1-pixel line from (0, y) up to, not including, (xEnd, y).
  if (xEnd > 0) dc.fillRect(QRect(0, y, xEnd, 1), rgbColour(grid::kSeparatorColour));
}

void CGlyphcrateView::DrawSelectionFrame(QPainter& dc, uint32_t rgb, const ImageItem& item) {
  // The cell grown by 5 on every side, (l, t, r, b) with r and b outside, outlined by a
  // 2-pixel pen centred on the rectangle's edges: columns l-1, l and r-1, r, rows t-1, t and
  // b-1, b. The frames of two neighbours 10 pixels apart then share the gap's middle two
  // columns. Drawn as four filled bands so that no pen rounding moves a pixel.
  const QRect cell = GetItemRect(item);
  const int l = cell.x() - grid::kFrameDistance;
  const int t = cell.y() - grid::kFrameDistance;
  const int r = cell.x() + cell.width() + grid::kFrameDistance;
  const int b = cell.y() + cell.height() + grid::kFrameDistance;
  const QColor colour = rgbColour(rgb);
  const int pen = grid::kFramePenWidth;
  dc.fillRect(QRect(l - 1, t - 1, r - l + pen, pen), colour);
  dc.fillRect(QRect(l - 1, b - 1, r - l + pen, pen), colour);
  dc.fillRect(QRect(l - 1, t + 1, pen, b - t - pen), colour);
  dc.fillRect(QRect(r - 1, t + 1, pen, b - t - pen), colour);
}

}  // namespace glyph
