#pragma once
// The document's message and dialog requests in the framework's words, and back: each message
// in the program's own words (message_wording.h), in the window's language.
#include <string>

#include "document/document_ui.h"
#include "document/message_wording.h"
#include "framework/box_types.h"

class QWidget;

namespace glyph {

// One of the document's texts (document_texts.h: its words, its file-dialog filters) in the
// window's language.
std::string DocumentText(const char* text);
// A message worded as the window shows it, its own words in the window's language.
MessageWording WindowWordingOf(const Message& message);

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
