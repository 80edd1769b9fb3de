// The view's window: scroll bars over the scrollable size, and the Qt events that reach the
// handlers of the grid.
#include "view/glyphcrate_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "document/glyphcrate_doc.h"

namespace glyph {
namespace {

// Page clicks move by the scrollable size's tenth and arrow clicks by a tenth of that, while
// the thumb stays as large as the part of the area in view.
void connectPageSteps(QScrollBar* bar, const int& pageStep) {
  QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar, &pageStep](int action) {
    if (action == QAbstractSlider::SliderPageStepAdd) {
      bar->setSliderPosition(bar->value() + pageStep);
    } else if (action == QAbstractSlider::SliderPageStepSub) {
      bar->setSliderPosition(bar->value() - pageStep);
    }
  });
}

}  // namespace

CGlyphcrateView::CGlyphcrateView(CGlyphcrateDoc& document, StatusSink& status, QWidget* parent)
    : QAbstractScrollArea(parent), document_(document), status_(status) {
  setFrameShape(QFrame::NoFrame);
  // Everything the view shows is painted by the view, background included.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAutoFillBackground(false);
  viewport()->setMouseTracking(true);
  connectPageSteps(horizontalScrollBar(), pageSize_.rwidth());
  connectPageSteps(verticalScrollBar(), pageSize_.rheight());
}

CGlyphcrateView::~CGlyphcrateView() = default;

void CGlyphcrateView::OnUpdate() { UpdateLayout(); }

QPoint CGlyphcrateView::GetScrollPosition() const {
  return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CGlyphcrateView::ScrollToPosition(QPoint logical) {
  horizontalScrollBar()->setValue(logical.x());
  verticalScrollBar()->setValue(logical.y());
}

void CGlyphcrateView::SetScrollSizes(QSize total) {
  totalSize_ = total;
  pageSize_ = QSize(std::max(1, total.width() / 10), std::max(1, total.height() / 10));
  lineSize_ = QSize(std::max(1, pageSize_.width() / 10), std::max(1, pageSize_.height() / 10));
  UpdateScrollBars();
}

void CGlyphcrateView::UpdateScrollBars() {
  const QSize client = viewport()->size();
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  h->setRange(0, std::max(0, totalSize_.width() - client.width()));
  v->setRange(0, std::max(0, totalSize_.height() - client.height()));
  h->setPageStep(std::max(1, client.width()));
  v->setPageStep(std::max(1, client.height()));
  h->setSingleStep(lineSize_.width());
  v->setSingleStep(lineSize_.height());
}

void CGlyphcrateView::paintEvent(QPaintEvent* event) {
  QPainter dc(viewport());
  PaintClient(dc, event->rect());
}

void CGlyphcrateView::resizeEvent(QResizeEvent* event) {
  // The scrollable size stays as last laid out; only the ranges follow the client size.
  // A file named at start-up is laid out before the window is shown and has its size (a
  // window manager gives that size later still), so a layout that has not been painted yet
  // is made again for the client size it will be seen in.
  QAbstractScrollArea::resizeEvent(event);
  if (layoutUnseen_) {
    UpdateLayout();
  } else {
    UpdateScrollBars();
  }
}

void CGlyphcrateView::scrollContentsBy(int dx, int dy) {
  // Painting depends only on the scroll position, so the pixels in view move and only the
  // strip that comes into view is painted.
  viewport()->scroll(dx, dy);
}

void CGlyphcrateView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) OnLButtonDown(event->position().toPoint());
  QAbstractScrollArea::mousePressEvent(event);
}

void CGlyphcrateView::mouseMoveEvent(QMouseEvent* event) {
  OnMouseMove(event->position().toPoint());
  QAbstractScrollArea::mouseMoveEvent(event);
}

}  // namespace glyph
