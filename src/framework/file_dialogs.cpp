#include "framework/file_dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "framework/message_box.h"

namespace glyph {
namespace {

// "*.exe" -> "*.[eE][xX][eE]": the dialog's own matching respects case on this system.
QString CaseBlindPattern(const QString& pattern) {
  if (pattern == QLatin1String("*.*")) return QStringLiteral("*");
  QString out;
  for (const QChar c : pattern) {
    if (c.isLetter() && c.toLower() != c.toUpper()) {
      out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
    } else {
      out += c;
    }
  }
  return out;
}

// The extension of each filter's first pattern ("*.png" gives "png"; "" for anything else),
// in the order of QtNameFilters.
QStringList FilterExtensions(std::string_view programFilter) {
  const QStringList parts = QString::fromUtf8(programFilter.data(),
                                              static_cast<qsizetype>(programFilter.size()))
                                .split(QLatin1Char('|'));
  QStringList extensions;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty() && parts[i + 1].isEmpty()) break;
    const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (patterns.isEmpty()) continue;
    const QString first = patterns.front().trimmed();
    const QString rest = first.startsWith(QLatin1String("*.")) ? first.mid(2) : QString();
    const bool plain = !rest.isEmpty() && !rest.contains(QLatin1Char('*')) &&
                       !rest.contains(QLatin1Char('?'));
    extensions << (plain ? rest : QString());
  }
  return extensions;
}

void SetUp(QFileDialog& dialog, const QStringList& filters) {
  // The desktop's own dialog where it offers one; Qt's own shows the descriptions as the
  // program words them, without the case-blind patterns.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
}

std::unique_ptr<QFileDialog> MakeDialog(QWidget* owner, std::string_view filter) {
  auto dialog = std::make_unique<QFileDialog>(owner);
  SetUp(*dialog, QtNameFilters(filter));
  return dialog;
}

// The save dialog's filters: each type's plain first pattern ahead of its case-blind ones.
// Choosing another type puts the extension of the first pattern in place of the one typed
// ("a.ico" becomes "a.png"), so it must be a plain extension; the list still shows the files
// of any case.
QStringList SaveNameFilters(std::string_view programFilter) {
  QStringList filters = QtNameFilters(programFilter);
  const QStringList extensions = FilterExtensions(programFilter);
  for (qsizetype i = 0; i < filters.size() && i < extensions.size(); ++i) {
    if (extensions[i].isEmpty()) continue;
    const qsizetype open = filters[i].lastIndexOf(QStringLiteral(" ("));
    if (open >= 0) filters[i].insert(open + 2, QStringLiteral("*.") + extensions[i] + QLatin1Char(' '));
  }
  return filters;
}

// Which of the dialog's types is chosen, as its index. Qt's own dialog, with the details
// hidden, names the chosen type only by its shortened text (which two types may share), so
// its list of types is asked; a desktop dialog names the full filter it was given.
size_t ChosenType(const QFileDialog& dialog) {
  const QStringList filters = dialog.nameFilters();
  const auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  if (types != nullptr && types->count() == filters.size()) {
    return types->currentIndex() > 0 ? static_cast<size_t>(types->currentIndex()) : 0;
  }
  const qsizetype index = filters.indexOf(dialog.selectedNameFilter());
  return index > 0 ? static_cast<size_t>(index) : 0;
}

// Completes the typed name before Qt's own checks run, so that the question about replacing
// a file names the file that will be written.
class SaveDialog : public QFileDialog {
 public:
  SaveDialog(QWidget* owner, const SaveNameCompleter& completeName, SaveDialogLine* line)
      : QFileDialog(owner), complete_(completeName), line_(line) {}

  // Puts the line beneath the file type, in Qt's own dialog.
  void AddLine() {
    if (line_ == nullptr) return;
    setOption(QFileDialog::DontUseNativeDialog);
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (grid == nullptr) return;
    auto* label = new QLabel(line_->label, this);
    lineEdit_ = new QLineEdit(line_->text, this);
    lineEdit_->setObjectName(QStringLiteral("saveDialogLine"));
    lineEdit_->setPlaceholderText(line_->placeholder);
    label->setBuddy(lineEdit_);
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(lineEdit_, row, 1);
  }

 protected:
  void accept() override {
    const QStringList typed = selectedFiles();
    // A folder typed or chosen is entered by Qt, not completed.
    const bool folder = !typed.isEmpty() && QFileInfo(typed.front()).isDir();
    if (lineEdit_ != nullptr && !folder && line_->problem) {
      const QString problem = line_->problem(lineEdit_->text());
      if (!problem.isEmpty()) {
        ShowMessageBox(
            this, fw::BoxRequest{
                      problem.toStdString(), std::nullopt, fw::BoxButtons::Ok, fw::BoxIcon::Warning, {}});
        lineEdit_->setFocus();
        lineEdit_->selectAll();
        return;
      }
    }
    if (complete_ && !typed.isEmpty() && !folder) {
      const QString full = QString::fromStdString(complete_(typed.front().toStdString(), ChosenType(*this)));
      if (full != typed.front()) selectFile(full);
    }
    QFileDialog::accept();
    if (lineEdit_ != nullptr && result() == QDialog::Accepted) line_->text = lineEdit_->text();
  }

 private:
  const SaveNameCompleter& complete_;
  SaveDialogLine* line_;
  QLineEdit* lineEdit_ = nullptr;
};

}  // namespace

QStringList QtNameFilters(std::string_view programFilter) {
  const QStringList parts = QString::fromUtf8(programFilter.data(),
                                              static_cast<qsizetype>(programFilter.size()))
                                .split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    if (description.isEmpty() && parts[i + 1].isEmpty()) break;  // the closing "||"
    QStringList patterns;
    for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      patterns << CaseBlindPattern(pattern.trimmed());
    }
    if (patterns.isEmpty()) continue;
    filters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filters;
}

fw::ChosenFiles ShapeOpenResult(const QStringList& chosenFiles) {
  fw::ChosenFiles result;
  if (chosenFiles.size() == 1) {
    result.first = chosenFiles.front().toStdString();
    return result;
  }
  if (chosenFiles.isEmpty()) return result;
  QString folder = QFileInfo(chosenFiles.front()).absolutePath();
  // The root folder becomes "", so that folder + '/' + name stays a clean path.
  while (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
  result.first = folder.toStdString();
  for (const QString& file : chosenFiles) result.names.push_back(QFileInfo(file).fileName().toStdString());
  return result;
}

std::optional<fw::ChosenFiles> RunOpenFileDialog(QWidget* owner, std::string_view filter,
                                                 const std::optional<std::string>& initialFolder) {
  std::unique_ptr<QFileDialog> dialog = MakeDialog(owner, filter);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFiles);
  if (initialFolder) dialog->setDirectory(QString::fromStdString(*initialFolder));
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog->selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return ShapeOpenResult(chosen);
}

std::optional<fw::SavedFile> RunSaveFileDialog(QWidget* owner, std::string_view filter,
                                               const std::string& defaultExtension,
                                               const SaveNameCompleter& completeName, SaveDialogLine* line) {
  SaveDialog dialog(owner, completeName, line);
  dialog.AddLine();
  SetUp(dialog, SaveNameFilters(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QString::fromStdString(defaultExtension));
  // A name typed without extension takes that of the chosen file type; the first type
  // keeps the caller's default extension.
  const QStringList extensions = FilterExtensions(filter);
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&] {
    const size_t type = ChosenType(dialog);
    QString suffix = QString::fromStdString(defaultExtension);
    if (type > 0 && type < static_cast<size_t>(extensions.size()) &&
        !extensions[static_cast<qsizetype>(type)].isEmpty()) {
      suffix = extensions[static_cast<qsizetype>(type)];
    }
    dialog.setDefaultSuffix(suffix);
  });
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return fw::SavedFile{chosen.front().toStdString(), ChosenType(dialog)};
}

}  // namespace glyph
