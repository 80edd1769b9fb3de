// The view's window: scroll bars over the scrollable size, and the Qt events that reach the
// handlers of the grid.
#include "view/glyphcrate_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

#include "base/free_memory.h"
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

void moveBy(QScrollBar* bar, int pixels) { bar->setValue(bar->value() + pixels); }

}  // namespace

int scrolling::PageStep(int clientHeight) {
  return std::max(1, clientHeight - std::min(kPageOverlap, clientHeight / 10));
}

CGlyphcrateView::CGlyphcrateView(CGlyphcrateDoc& document, StatusSink& status, QWidget* parent)
    : QAbstractScrollArea(parent), document_(document), status_(status) {
  setFrameShape(QFrame::NoFrame);
  // Everything the view shows is painted by the view, background included.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAutoFillBackground(false);
  viewport()->setMouseTracking(true);
  connectPageSteps(horizontalScrollBar(), pageSize_.rwidth());
  connectPageSteps(verticalScrollBar(), pageSize_.rheight());
  horizontalScrollBar()->installEventFilter(this);
  verticalScrollBar()->installEventFilter(this);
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
  const bool firstOfLayout = layoutUnseen_;
  {
    QPainter dc(viewport());
    PaintClient(dc, event->rect());
  }
  // A load (or a change of the lists) has left the memory its decoding used free in the
  // heaps of many threads; once its result is on the screen, that goes back to the system.
  if (firstOfLayout) QTimer::singleShot(0, this, [] { giveBackFreeMemory(); });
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

void CGlyphcrateView::keyPressEvent(QKeyEvent* event) {
  if ((event->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) != 0) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
  switch (event->key()) {
    case Qt::Key_PageDown:
      moveBy(v, scrolling::PageStep(viewport()->height()));
      break;
    case Qt::Key_PageUp:
      moveBy(v, -scrolling::PageStep(viewport()->height()));
      break;
    case Qt::Key_Down:
      moveBy(v, scrolling::kLineStep);
      break;
    case Qt::Key_Up:
      moveBy(v, -scrolling::kLineStep);
      break;
    case Qt::Key_Right:
      moveBy(h, scrolling::kLineStep);
      break;
    case Qt::Key_Left:
      moveBy(h, -scrolling::kLineStep);
      break;
    case Qt::Key_Home:
      v->setValue(v->minimum());
      if (control) h->setValue(h->minimum());
      break;
    case Qt::Key_End:
      v->setValue(v->maximum());
      if (control) h->setValue(h->minimum());
      break;
    default:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  event->accept();
}

void CGlyphcrateView::ScrollByWheel(const QWheelEvent& event) {
  // A touchpad that reports pixels moves by them; a wheel moves a line step a notch, and a
  // fine-grained wheel a part of one.
  QPoint delta = event.pixelDelta();
  if (delta.isNull()) delta = event.angleDelta() * scrolling::kLineStep / scrolling::kNotch;
  moveBy(horizontalScrollBar(), -delta.x());
  moveBy(verticalScrollBar(), -delta.y());
}

void CGlyphcrateView::wheelEvent(QWheelEvent* event) {
  ScrollByWheel(*event);
  event->accept();
}

bool CGlyphcrateView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel &&
      (watched == horizontalScrollBar() || watched == verticalScrollBar())) {
    ScrollByWheel(*static_cast<QWheelEvent*>(event));
    event->accept();
    return true;
  }
  return QAbstractScrollArea::eventFilter(watched, event);
}

}  // namespace glyph
