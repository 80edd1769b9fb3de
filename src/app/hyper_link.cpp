#include "app/hyper_link.h"

#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "framework/shell_execute.h"

namespace glyph {
namespace {

constexpr int kCellHeight = 14;

QFont LinkFont(bool bold, bool italic) {
  QFont font;
  // Arial where it is installed; otherwise the closest sans-serif face.
  font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Helvetica"),
                    QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  // The height is the character cell's, accents and descenders included; Qt's pixel size is
  // the em's, which is smaller. Take the largest em whose cell fits.
  for (int em = kCellHeight; em > 1; --em) {
    font.setPixelSize(em);
    if (QFontMetrics(font).height() <= kCellHeight) break;
  }
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  font.setItalic(italic);
  font.setUnderline(true);
  font.setStrikeOut(false);
  return font;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

void Trim(std::string& text) {
  size_t begin = 0;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  size_t end = text.size();
  while (end > begin && IsBlank(text[end - 1])) --end;
  text = text.substr(begin, end - begin);
}

}  // namespace

HyperLink::HyperLink(const QString& text, QWidget* parent)
    : QWidget(parent),
      normalFont_(LinkFont(false, false)),
      hoverFont_(LinkFont(true, true)),
      linkText_(text) {
  // Moves arrive without a button held, so that entering the control is noticed.
  setMouseTracking(true);
}

QColor HyperLink::ParentCornerColour() const {
  QWidget* parent = parentWidget();
  if (parent == nullptr || probing_) return palette().color(backgroundRole());
  // What the parent shows at its (0, 0), children included.
  probing_ = true;
  QImage pixel(1, 1, QImage::Format_RGB32);
  pixel.fill(parent->palette().color(parent->backgroundRole()));
  parent->render(&pixel, QPoint(), QRegion(0, 0, 1, 1),
                 QWidget::DrawWindowBackground | QWidget::DrawChildren);
  probing_ = false;
  return pixel.pixelColor(0, 0);
}

QSize HyperLink::sizeHint() const {
  // The text is drawn with its baseline at the font's ascent; glyphs may reach past the
  // advance width and the descent, and the underline sits below the baseline.
  const QFontMetrics metrics(normalFont_);
  const QRect ink = metrics.boundingRect(linkText_);
  const int width = std::max(metrics.horizontalAdvance(linkText_), ink.right() + 1);
  const int below = std::max({metrics.descent(), ink.bottom() + 1,
                              metrics.underlinePos() + metrics.lineWidth()});
  // One pixel more each way: at a fractional or doubled scale the rasterised glyphs may
  // round outwards.
  return {width + 1, metrics.ascent() + below + 1};
}

void HyperLink::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ParentCornerColour());
  painter.setPen(QColor(0, 0, 255));
  painter.setFont(normalFont_);
  painter.drawText(QPoint(0, QFontMetrics(normalFont_).ascent()), linkText_);
}

void HyperLink::mouseMoveEvent(QMouseEvent* event) {
  if (!hovering_) {
    hovering_ = true;
    repaint();
  }
  QWidget::mouseMoveEvent(event);
}

void HyperLink::leaveEvent(QEvent* event) {
  hovering_ = false;
  repaint();
  QWidget::leaveEvent(event);
}

void HyperLink::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    Trim(url_);
    if (!url_.empty()) ShellExecute(url_);  // a failure shows nothing
  }
  QWidget::mousePressEvent(event);
}

}  // namespace glyph
