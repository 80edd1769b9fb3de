#pragma once
// Dialog templates place their controls in dialog units: a quarter of the dialog font's
// average character width across, an eighth of its height down.
#include <QRect>

class QFont;
class QWidget;

namespace glyph {

struct DialogBaseUnits {
  int x = 0;  // average character width in pixels
  int y = 0;  // character height in pixels
};

// Measured as the platform does: the width of the 52 letters A-Z a-z, halved and rounded.
DialogBaseUnits BaseUnitsOf(const QFont& font);

// (x, y, width, height) in dialog units to pixels, each rounded to the nearest pixel.
QRect MapDialogRect(const DialogBaseUnits& units, int x, int y, int width, int height);

// Sets up a dialog as its template describes it: the template's font at fontPoints (with the
// CJK fallback) and the fixed size width by height in dialog units. Returns the units by which
// its controls are placed.
DialogBaseUnits ApplyDialogTemplate(QWidget& dialog, int fontPoints, int width, int height);

}  // namespace glyph
