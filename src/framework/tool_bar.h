#pragma once
// A toolbar whose buttons are commands, their pictures cut from one strip bitmap.
#include <QImage>
#include <QToolBar>
#include <cstdint>
#include <functional>
#include <span>

class QAction;

namespace glyph {

class CToolBar : public QToolBar {
  Q_OBJECT

 public:
  explicit CToolBar(QWidget* parent);

  // Buttons in ids order, kToolbarSeparator for a separator. Button n (separators not
  // counted) shows the strip's n-th buttonSize cell; the strip's light grey (192, 192, 192)
  // is the button face and so transparent. actionFor gives the command's action (shared
  // with its menu item). False when the strip is null or too small for the buttons.
  bool LoadToolBar(const QImage& strip, QSize buttonSize, std::span<const uint32_t> ids,
                   const std::function<QAction*(uint32_t)>& actionFor);
};

// What assistive tools read for a button of the command whose menu text is menuText
// ("打开(&O)...\tCtrl+O"): the plain name ("打开") and the shortcut ("Ctrl+O", or empty).
QString PlainCommandName(const QString& menuText);
QString ShortcutOfMenuText(const QString& menuText);

// The picture of one button cut from the strip, with the button face made transparent.
QImage ToolbarButtonImage(const QImage& strip, QSize buttonSize, int index);

}  // namespace glyph
