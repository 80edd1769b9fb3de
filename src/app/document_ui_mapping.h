#pragma once
// The document's message and dialog requests in the framework's words, and back: each message
// in the program's own words (message_wording.h).
#include "document/document_ui.h"
#include "framework/box_types.h"

class QWidget;

namespace glyph {

fw::BoxRequest ToBoxRequest(const MessageRequest& request);
MessageAnswer FromBoxAnswer(fw::BoxAnswer answer);
OpenDialogResult FromChosenFiles(fw::ChosenFiles chosen);

// A message box owned by the window given.
MessageAnswer ShowDocumentMessage(QWidget* owner, const MessageRequest& request);

// A message sink whose boxes belong to one window.
class WindowMessageSink : public MessageSink {
 public:
  explicit WindowMessageSink(QWidget* owner) : owner_(owner) {}
  MessageAnswer ShowMessage(const MessageRequest& request) override {
    return ShowDocumentMessage(owner_, request);
  }

 private:
  QWidget* owner_;
};

}  // namespace glyph
