/*
 * Extends a copy of the font, adding the family only when absent, so repeated calls do not
 * lengthen the list.
 */
#include "framework/application_font.h"

#include <QApplication>
#include <QFont>

namespace glyph {

QFont WithCjkFallback(const QFont& font) {
  QFont result = font;
  QStringList families = font.families();
  // setFamilies replaces the list, so the single family must be carried over.
  if (families.isEmpty()) families << font.family();
  if (!families.contains(QLatin1String(kCjkFontFamily))) families << QLatin1String(kCjkFontFamily);
  result.setFamilies(families);
  return result;
}

void InstallApplicationFont() { QApplication::setFont(WithCjkFallback(QApplication::font())); }

}  // namespace glyph
