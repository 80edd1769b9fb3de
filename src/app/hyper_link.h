#pragma once
// A static text that paints itself as a link, blue and underlined on the background colour
// of its parent's top-left pixel, and opens its url when clicked.
#include <QFont>
#include <QWidget>
#include <string>

namespace glyph {

class HyperLink : public QWidget {
  Q_OBJECT

 public:
  // text is what the control shows (its window text).
  explicit HyperLink(const QString& text, QWidget* parent = nullptr);

  void SetUrl(const std::string& url) { url_ = url; }
  const std::string& Url() const { return url_; }
  const QString& LinkText() const { return linkText_; }
  bool Hovering() const { return hovering_; }
  const QFont& NormalFont() const { return normalFont_; }
  const QFont& HoverFont() const { return hoverFont_; }
  // Room for the whole text in the link's font: every glyph and the underline.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QColor ParentCornerColour() const;

  QFont normalFont_;
  QFont hoverFont_;
  QString linkText_;
  std::string url_;
  bool hovering_ = false;
  mutable bool probing_ = false;
};

}  // namespace glyph
