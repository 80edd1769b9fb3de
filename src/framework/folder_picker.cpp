#include "framework/folder_picker.h"

#include <QFileDialog>

namespace glyph {

std::optional<std::string> BrowseForFolder(QWidget* owner, const std::string& title) {
  const QString folder = QFileDialog::getExistingDirectory(
      owner, QString::fromStdString(title), QString(),
      QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  if (folder.isEmpty()) return std::nullopt;
  return folder.toStdString();
}

}  // namespace glyph
