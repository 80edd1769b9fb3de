/*
 * Touches Qt's stack of override cursors only when the depth leaves or reaches 0.
 */
#include "framework/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace glyph {

void BusyCursor::Begin() {
  if (depth_++ == 0) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void BusyCursor::End() {
  if (depth_ == 0) return;
  if (--depth_ == 0) QGuiApplication::restoreOverrideCursor();
}

}  // namespace glyph
