#include "framework/tool_bar.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QRegularExpression>

#include "framework/resource_tables.h"

namespace glyph {
namespace {

constexpr QRgb kButtonFace = 0xFFC0C0C0;

}  // namespace

QString PlainCommandName(const QString& menuText) {
  QString name = menuText.section(QLatin1Char('\t'), 0, 0);
  // The mnemonic in brackets, "(&O)", goes whole; a mnemonic inside a word loses its '&'.
  static const QRegularExpression bracketed(QStringLiteral("\\(&[^)]\\)"));
  name.remove(bracketed);
  name.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  name.remove(QLatin1Char('&'));
  name.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  // "..." says that a dialog follows; it is no part of the name.
  while (name.endsWith(QLatin1Char('.')) || name.endsWith(QChar(0x2026))) name.chop(1);
  return name.trimmed();
}

QString ShortcutOfMenuText(const QString& menuText) {
  const qsizetype tab = menuText.indexOf(QLatin1Char('\t'));
  return tab < 0 ? QString() : menuText.mid(tab + 1).trimmed();
}

QImage ToolbarButtonImage(const QImage& strip, QSize buttonSize, int index) {
  QImage cell = strip.copy(index * buttonSize.width(), 0, buttonSize.width(), buttonSize.height())
                    .convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < cell.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(cell.scanLine(y));
    for (int x = 0; x < cell.width(); ++x) {
      if ((row[x] | 0xFF000000u) == kButtonFace) row[x] = 0;
    }
  }
  return cell;
}

CToolBar::CToolBar(QWidget* parent) : QToolBar(parent) {
  setMovable(true);  // the gripper: it docks on any side
  setFloatable(true);
  setAllowedAreas(Qt::AllToolBarAreas);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
}

bool CToolBar::LoadToolBar(const QImage& strip, QSize buttonSize, std::span<const uint32_t> ids,
                           const std::function<QAction*(uint32_t)>& actionFor) {
  if (strip.isNull() || buttonSize.isEmpty() || strip.height() < buttonSize.height()) return false;
  int buttons = 0;
  for (const uint32_t id : ids) {
    if (id != kToolbarSeparator) ++buttons;
  }
  if (strip.width() < buttons * buttonSize.width()) return false;
  setIconSize(buttonSize);
  int index = 0;
  for (const uint32_t id : ids) {
    if (id == kToolbarSeparator) {
      addSeparator();
      continue;
    }
    QAction* action = actionFor(id);
    if (action == nullptr) return false;
    action->setIcon(QIcon(QPixmap::fromImage(ToolbarButtonImage(strip, buttonSize, index++))));
    // Menus of this program show no pictures.
    action->setIconVisibleInMenu(false);
    addAction(action);
    // The button would read its action's menu text, tab and shortcut included.
    if (QWidget* button = widgetForAction(action)) {
      button->setAccessibleName(PlainCommandName(action->text()));
      button->setAccessibleDescription(ShortcutOfMenuText(action->text()));
    }
  }
  return true;
}

}  // namespace glyph
