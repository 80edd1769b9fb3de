/*
 * Turns a MessageRequest into a QMessageBox, runs it and reports the pressed button as a
 * MessageAnswer. CreateMessageBox builds the box without showing it, and ShowMessageBox adds the
 * modal run. Both branch on request.buttons, so another button set needs a case in each.
 */
#include "platform/framework/message_box.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace glyph {
namespace {

QMessageBox::Icon IconOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Error:
      return QMessageBox::Critical;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

std::unique_ptr<QMessageBox> CreateMessageBox(QWidget* owner, const MessageRequest& request) {
  const QString title = request.caption ? QString::fromStdString(*request.caption)
                                        : QCoreApplication::applicationName();
  auto box = std::make_unique<QMessageBox>(IconOf(request.icon), title,
                                           QString::fromStdString(request.text),
                                           QMessageBox::NoButton, owner);
  // By default Qt guesses the format from the content, and text that looks like HTML would lose
  // its tags.
  box->setTextFormat(Qt::PlainText);
  if (request.buttons == MessageButtons::YesNo) {
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(QMessageBox::Yes);
    // Escape or closing the window answers No, while Enter takes the default, Yes.
    box->setEscapeButton(QMessageBox::No);
  } else {
    box->setStandardButtons(QMessageBox::Ok);
    box->setDefaultButton(QMessageBox::Ok);
  }
  return box;
}

MessageAnswer ShowMessageBox(QWidget* owner, const MessageRequest& request) {
  std::unique_ptr<QMessageBox> box = CreateMessageBox(owner, request);
  // exec blocks until the box closes and returns the value of the standard button pressed.
  const int result = box->exec();
  if (request.buttons == MessageButtons::YesNo) {
    return result == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
  }
  return MessageAnswer::Ok;
}

}  // namespace glyph
