/*
 * Measures a font to learn how many pixels one dialog unit is worth, then scales template
 * coordinates by it. The dialog's font is set before the measuring, so the fixed size and the
 * returned units both follow that font.
 */
#include "framework/dialog_units.h"

#include <QFont>
#include <QFontMetrics>
#include <QWidget>

#include "framework/application_font.h"

namespace glyph {
namespace {

// a * b / c, rounded half away from zero.
int MulDiv(int a, int b, int c) {
  const long long product = static_cast<long long>(a) * b;
  const long long half = c / 2;
  return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters =
      metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Halves with rounding up: 364 pixels for the 52 letters give 14, then (14 + 1) / 2 = 7; 390
  // give 15, then 8.
  return {(letters / 26 + 1) / 2, metrics.height()};
}

QRect MapDialogRect(const DialogBaseUnits& units, int x, int y, int width, int height) {
  // With units.x = 7, an x of 7 becomes (49 + 2) / 4 = 12.
  return {MulDiv(x, units.x, 4), MulDiv(y, units.y, 8), MulDiv(width, units.x, 4),
          MulDiv(height, units.y, 8)};
}

DialogBaseUnits ApplyDialogTemplate(QWidget& dialog, int fontPoints, int width, int height) {
  QFont templateFont = WithCjkFallback(dialog.font());
  templateFont.setPointSize(fontPoints);
  dialog.setFont(templateFont);
  const DialogBaseUnits units = BaseUnitsOf(templateFont);
  dialog.setFixedSize(MapDialogRect(units, 0, 0, width, height).size());
  return units;
}

}  // namespace glyph
