#pragma once
// Modal message boxes: the text, the buttons and the icon that the caller names, titled with
// the caption it gives or else with the application's title.
#include <memory>

#include "framework/box_types.h"

class QMessageBox;
class QWidget;

namespace glyph {

// The box, ready to run; owner may be null.
std::unique_ptr<QMessageBox> CreateMessageBox(QWidget* owner, const fw::BoxRequest& request);
// Runs it and gives the button chosen. Closing a Yes/No box without choosing answers No.
fw::BoxAnswer ShowMessageBox(QWidget* owner, const fw::BoxRequest& request);

}  // namespace glyph
