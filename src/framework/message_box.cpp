/*
 * Turns a box request into a QMessageBox and the button pressed back into the request's own answer
 * type. CreateMessageBox only builds, so its caller can examine the box without blocking;
 * ShowMessageBox builds through it and then blocks in exec.
 */
#include "framework/message_box.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace glyph {
namespace {

QMessageBox::Icon IconOf(fw::BoxIcon icon) {
  switch (icon) {
    case fw::BoxIcon::Question:
      return QMessageBox::Question;
    case fw::BoxIcon::Warning:
      return QMessageBox::Warning;
    case fw::BoxIcon::Error:
      return QMessageBox::Critical;
    case fw::BoxIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

std::unique_ptr<QMessageBox> CreateMessageBox(QWidget* owner, const fw::BoxRequest& request) {
  // A caption that is present but empty still counts as given; only an absent one falls back.
  const QString title = request.caption ? QString::fromStdString(*request.caption)
                                        : QCoreApplication::applicationName();
  std::string text = request.text;
  if (!request.detail.empty()) text += "\n" + request.detail;
  auto box = std::make_unique<QMessageBox>(IconOf(request.icon), title, QString::fromStdString(text),
                                           QMessageBox::NoButton, owner);
  // Qt's default would guess the format and render text that looks like HTML as markup.
  box->setTextFormat(Qt::PlainText);
  if (request.buttons == fw::BoxButtons::YesNo) {
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(QMessageBox::Yes);
    // Escape and the window's close button then make exec return No.
    box->setEscapeButton(QMessageBox::No);
  } else {
    box->setStandardButtons(QMessageBox::Ok);
    box->setDefaultButton(QMessageBox::Ok);
  }
  return box;
}

fw::BoxAnswer ShowMessageBox(QWidget* owner, const fw::BoxRequest& request) {
  std::unique_ptr<QMessageBox> box = CreateMessageBox(owner, request);
  const int result = box->exec();
  if (request.buttons == fw::BoxButtons::YesNo) {
    return result == QMessageBox::Yes ? fw::BoxAnswer::Yes : fw::BoxAnswer::No;
  }
  return fw::BoxAnswer::Ok;
}

}  // namespace glyph
