/*
 * Supplies the save dialog's extra line and turns its text into icon sides. The line's check and
 * the later reading both go through IconSetSidesOf, so they agree on what is valid.
 */
#include "app/icon_set_line.h"

#include <QCoreApplication>
#include <QStringList>

#include "writers/icon_set.h"
#include "writers/icon_set_sides.h"

namespace glyph {
namespace {

constexpr const char* kContext = "glyph::IconSetLine";

QString Words(const char* text) { return QCoreApplication::translate(kContext, text); }

}  // namespace

std::vector<uint32_t> IconSetSidesOf(const QString& text) {
  QStringList parts = text.split(QLatin1Char(','));
  // Trims only around the commas: "16, 24" becomes "16,24", while the inner space of "1 6" stays.
  for (QString& part : parts) part = part.trimmed();
  return IconSetSidesNamed(parts.join(QLatin1Char(',')).toStdString());
}

SaveDialogLine IconSetLine() {
  SaveDialogLine line;
  line.label = Words(QT_TRANSLATE_NOOP("glyph::IconSetLine", "生成图标尺寸(&Z):"));
  line.placeholder = Words(QT_TRANSLATE_NOOP("glyph::IconSetLine",
                                             "留空则按原样保存图标, 例如 16,24,32,48,64,256"));
  line.problem = [](const QString& text) {
    // No sides can mean blank or bad text, so blank is accepted first; a null string reports no
    // problem.
    if (text.trimmed().isEmpty() || !IconSetSidesOf(text).empty()) return QString();
    return Words(QT_TRANSLATE_NOOP(
                     "glyph::IconSetLine",
                     "图标尺寸无效: %1\n请输入 1 到 %2 之间的边长, 以逗号分隔, 例如 16,24,32,48,64,256。"))
        .arg(text)
        .arg(kMaxIconSetSide);
  };
  return line;
}

}  // namespace glyph
