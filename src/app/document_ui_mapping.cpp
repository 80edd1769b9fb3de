/*
 * Translates between the document's message and dialog types and the framework's, so that
 * ShowDocumentMessage can word a request, show it as a box and return the answer in the document's
 * terms.
 */
#include "app/document_ui_mapping.h"

#include <QCoreApplication>
#include <utility>

#include "framework/message_box.h"

namespace glyph {

// Qt returns the source text itself when the catalogue has no translation for it.
std::string DocumentText(const char* text) {
  return QCoreApplication::translate("glyph::text", text).toStdString();
}

MessageWording WindowWordingOf(const Message& message) { return WordingOf(message, DocumentText); }

fw::BoxRequest ToBoxRequest(const MessageRequest& request) {
  MessageWording wording = WindowWordingOf(request.message);
  fw::BoxRequest box;
  box.text = std::move(wording.text);
  box.caption = std::move(wording.caption);
  box.detail = std::move(wording.detail);
  // Any button set other than YesNo becomes a single Ok button.
  box.buttons = request.buttons == MessageButtons::YesNo ? fw::BoxButtons::YesNo : fw::BoxButtons::Ok;
  // There is no default case, so a new MessageIcon value needs its own case here.
  switch (request.icon) {
    case MessageIcon::Question:
      box.icon = fw::BoxIcon::Question;
      break;
    case MessageIcon::Warning:
      box.icon = fw::BoxIcon::Warning;
      break;
    case MessageIcon::Error:
      box.icon = fw::BoxIcon::Error;
      break;
    case MessageIcon::None:
      box.icon = fw::BoxIcon::None;
      break;
  }
  return box;
}

MessageAnswer FromBoxAnswer(fw::BoxAnswer answer) {
  switch (answer) {
    case fw::BoxAnswer::Yes:
      return MessageAnswer::Yes;
    case fw::BoxAnswer::No:
      return MessageAnswer::No;
    case fw::BoxAnswer::Ok:
      // Ok leaves the switch and shares the final return, which also serves any value not listed.
      break;
  }
  return MessageAnswer::Ok;
}

OpenDialogResult FromChosenFiles(fw::ChosenFiles chosen) {
  return OpenDialogResult{std::move(chosen.first), std::move(chosen.names)};
}

MessageAnswer ShowDocumentMessage(QWidget* owner, const MessageRequest& request) {
  return FromBoxAnswer(ShowMessageBox(owner, ToBoxRequest(request)));
}

}  // namespace glyph
