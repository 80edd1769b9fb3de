#pragma once
// Modal message boxes: the text, the buttons and the icon that the caller names, titled with
// the caption it gives or else with the application's title.
#include <memory>

#include "document/document_ui.h"

class QMessageBox;
class QWidget;

namespace glyph {

// The box, ready to run; owner may be null.
std::unique_ptr<QMessageBox> CreateMessageBox(QWidget* owner, const MessageRequest& request);
// Runs it and gives the button chosen. Closing a Yes/No box without choosing answers No.
MessageAnswer ShowMessageBox(QWidget* owner, const MessageRequest& request);

// A message sink whose boxes belong to one window.
class WindowMessageSink : public MessageSink {
 public:
  explicit WindowMessageSink(QWidget* owner) : owner_(owner) {}
  MessageAnswer ShowMessage(const MessageRequest& request) override {
    return ShowMessageBox(owner_, request);
  }

 private:
  QWidget* owner_;
};

}  // namespace glyph
