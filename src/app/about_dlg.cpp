#include "app/about_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/hyper_link.h"
#include "app/program_art.h"
#include "app/resource.h"
#include "framework/dialog_units.h"

namespace glyph {
namespace {

constexpr int kTemplateFontPoints = 8;
constexpr int kIconSize = 32;

QLabel* Static(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent), contactText(tr("邮箱: ").toStdString() + GLYPHCRATE_EMAIL) {
  setWindowTitle(tr("About Glyphcrate"));
  const DialogBaseUnits units = ApplyDialogTemplate(*this, kTemplateFontPoints, 278, 98);
  const auto place = [&units](QWidget* control, int x, int y, int width, int height) {
    control->setGeometry(MapDialogRect(units, x, y, width, height));
  };

  // In template order.
  iconLabel = new QLabel(this);
  iconLabel->setPixmap(LoadProgramIcon().pixmap(kIconSize, kIconSize));
  // An icon control takes the icon's own size at its position.
  iconLabel->setGeometry(QRect(MapDialogRect(units, 11, 17, 20, 20).topLeft(), QSize(kIconSize, kIconSize)));
  versionLabel = Static(tr("Glyphcrate 2.0 版"), this);
  place(versionLabel, 40, 10, 119, 8);
  QLabel* notice1 = Static(tr("版权所有 (C) Glyphcrate 的作者们"), this);
  place(notice1, 40, 25, 132, 8);
  okButton = new QPushButton(tr("确定"), this);
  place(okButton, 221, 7, 50, 14);
  okButton->setDefault(true);
  QLabel* notice2 = Static(tr("本程序可以自由使用和传播"), this);
  place(notice2, 40, 37, 132, 8);
  link = new HyperLink(QString::fromUtf8(GLYPHCRATE_WEB_SITE), this);
  place(link, 60, 68, 132, 8);
  // The template's 8 units are less than the link font's 14-pixel cell: the control grows
  // to show its whole text, at its place.
  link->resize(link->size().expandedTo(link->sizeHint()));
  link->SetUrl(GLYPHCRATE_WEB_SITE);
  QLabel* blog = Static(tr("博客:"), this);
  place(blog, 39, 68, 19, 8);
  contactEdit = new QLineEdit(this);
  place(contactEdit, 39, 54, 122, 14);
  contactEdit->setReadOnly(true);
  contactEdit->setFrame(false);
  // A read-only edit without border sits on the dialog's own colour.
  QPalette flat = contactEdit->palette();
  flat.setColor(QPalette::Base, palette().color(QPalette::Window));
  contactEdit->setPalette(flat);
  contactEdit->setText(QString::fromStdString(contactText));
  contactEdit->setCursorPosition(0);

  QWidget::setTabOrder(okButton, contactEdit);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  okButton->setFocus();
}

}  // namespace glyph
