#include "app/save_images_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "app/document_ui_mapping.h"
#include "app/resource.h"
#include "document/save_images_dlg.h"
#include "framework/dialog_units.h"
#include "framework/folder_picker.h"
#include "writers/output_format.h"

namespace glyph {
namespace {

constexpr int kTemplateFontPoints = 10;
constexpr const char* kBrowseTitle = QT_TRANSLATE_NOOP("glyph::SaveImagesWindow", "选择目录: ");
// The format that the checked "保存为 PNG 图像" box chooses; cleared, the default one.
constexpr OutputFormat kPngBoxFormat = OutputFormat::Png;

void Place(QWidget* control, const DialogBaseUnits& units, int x, int y, int width, int height, uint32_t id) {
  control->setGeometry(MapDialogRect(units, x, y, width, height));
  control->setProperty("controlId", id);
}

}  // namespace

SaveImagesWindow::SaveImagesWindow(CSaveImagesDlg& values, QWidget* parent, MessageSink* sink)
    : QDialog(parent), values_(values) {
  if (sink == nullptr) {
    ownSink_ = std::make_unique<WindowMessageSink>(this);
    sink = ownSink_.get();
  }
  sink_ = sink;
  browseForFolder = [](QWidget* owner, const std::string& startFolder) {
    return BrowseForFolder(owner, tr(kBrowseTitle).toStdString(), startFolder);
  };

  setWindowTitle(tr("图像批量保存"));
  const DialogBaseUnits units = ApplyDialogTemplate(*this, kTemplateFontPoints, 257, 91);

  // In template order, which is also the tab order.
  folderEdit = new QLineEdit(this);
  Place(folderEdit, units, 73, 7, 121, 14, res::IDC_FOLDER);
  browseButton = new QPushButton(tr("选择..."), this);
  Place(browseButton, units, 200, 7, 50, 14, res::IDC_BROWSE);
  okButton = new QPushButton(tr("确定"), this);
  Place(okButton, units, 200, 39, 50, 14, res::IDOK);
  okButton->setDefault(true);
  okButton->setEnabled(false);
  prefixEdit = new QLineEdit(this);
  Place(prefixEdit, units, 73, 42, 121, 12, res::IDC_PREFIX);
  cancelButton = new QPushButton(tr("取消"), this);
  Place(cancelButton, units, 200, 56, 50, 14, res::IDCANCEL);
  folderLabel = new QLabel(tr("目录"), this);
  Place(folderLabel, units, 7, 8, 17, 8, 0);
  prefixLabel = new QLabel(tr("文件名前缀"), this);
  Place(prefixLabel, units, 7, 42, 41, 8, 0);
  createFolderBox = new QCheckBox(tr("如果不存在则自动创建"), this);
  Place(createFolderBox, units, 73, 23, 96, 10, res::IDC_CREATE_FOLDER);
  savePngBox = new QCheckBox(tr("保存为 PNG 图像"), this);
  Place(savePngBox, units, 73, 58, 96, 10, res::IDC_SAVE_PNG);

  // A translated label may need more room than the template gives the Chinese one; it grows
  // to the right, where the edits leave space.
  for (QLabel* label : {folderLabel, prefixLabel}) {
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
  }

  QWidget::setTabOrder(folderEdit, browseButton);
  QWidget::setTabOrder(browseButton, okButton);
  QWidget::setTabOrder(okButton, prefixEdit);
  QWidget::setTabOrder(prefixEdit, cancelButton);
  QWidget::setTabOrder(cancelButton, createFolderBox);
  QWidget::setTabOrder(createFolderBox, savePngBox);

  connect(browseButton, &QPushButton::clicked, this, &SaveImagesWindow::OnBrowse);
  connect(folderEdit, &QLineEdit::textChanged, this, &SaveImagesWindow::OnChangeFolder);
  connect(okButton, &QPushButton::clicked, this, &SaveImagesWindow::accept);
  connect(cancelButton, &QPushButton::clicked, this, &SaveImagesWindow::reject);
  OnInitDialog();
}

SaveImagesWindow::~SaveImagesWindow() = default;

void SaveImagesWindow::OnInitDialog() {
  prefixEdit->setText(QString::fromStdString(values_.prefix));
  folderEdit->setText(QString::fromStdString(values_.folder));
  okButton->setEnabled(CSaveImagesDlg::OkEnabledFor(values_.folder));
  createFolderBox->setChecked(values_.createIfMissing);
  // Offered only to the commands that write one file per picture; elsewhere it is shown
  // unticked and the choice made for the last such command waits for the next.
  savePngBox->setEnabled(values_.offersFormat);
  savePngBox->setChecked(values_.offersFormat && values_.format == kPngBoxFormat);
  folderEdit->setFocus();
}

void SaveImagesWindow::OnChangeFolder() {
  okButton->setEnabled(CSaveImagesDlg::OkEnabledFor(folderEdit->text().toStdString()));
}

void SaveImagesWindow::OnBrowse() {
  // The picker starts at the folder typed so far (or its nearest existing parent).
  const std::optional<std::string> chosen = browseForFolder
                                                ? browseForFolder(this, folderEdit->text().toStdString())
                                                : std::nullopt;
  if (!chosen) return;
  folderEdit->setText(QString::fromStdString(CSaveImagesDlg::BrowsedFolderText(*chosen)));
  okButton->setEnabled(true);
}

void SaveImagesWindow::accept() {
  // Enter reaches the default button only while it is enabled; this keeps it so.
  if (!okButton->isEnabled()) return;
  if (!values_.ValidateAndAccept(folderEdit->text().toStdString(), prefixEdit->text().toStdString(),
                                 createFolderBox->isChecked(),
                                 savePngBox->isChecked() ? kPngBoxFormat : kDefaultOutputFormat, *sink_)) {
    return;  // the user was told; the dialog stays open
  }
  folderEdit->setText(QString::fromStdString(values_.folder));
  QDialog::accept();
}

}  // namespace glyph
