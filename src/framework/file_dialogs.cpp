#include "framework/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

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

std::unique_ptr<QFileDialog> MakeDialog(QWidget* owner, std::string_view filter) {
  auto dialog = std::make_unique<QFileDialog>(owner);
  // The desktop's own dialog where it offers one; Qt's own shows the descriptions as the
  // program words them, without the case-blind patterns.
  dialog->setOption(QFileDialog::HideNameFilterDetails);
  const QStringList filters = QtNameFilters(filter);
  if (!filters.isEmpty()) dialog->setNameFilters(filters);
  return dialog;
}

// The extension of each filter's first pattern ("*.png" gives "png"; "" for anything else),
// in the order of QtNameFilters.
QStringList FilterExtensions(std::string_view programFilter) {
  const QStringList parts = QString::fromUtf8(programFilter.data(), static_cast<qsizetype>(programFilter.size()))
                                .split(QLatin1Char('|'));
  QStringList extensions;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty() && parts[i + 1].isEmpty()) break;
    const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (patterns.isEmpty()) continue;
    const QString first = patterns.front().trimmed();
    const QString rest = first.startsWith(QLatin1String("*.")) ? first.mid(2) : QString();
    const bool plain = !rest.isEmpty() && !rest.contains(QLatin1Char('*')) && !rest.contains(QLatin1Char('?'));
    extensions << (plain ? rest : QString());
  }
  return extensions;
}

}  // namespace

QStringList QtNameFilters(std::string_view programFilter) {
  const QStringList parts = QString::fromUtf8(programFilter.data(), static_cast<qsizetype>(programFilter.size()))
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

std::optional<std::string> RunSaveFileDialog(QWidget* owner, std::string_view filter,
                                             const std::string& defaultExtension) {
  std::unique_ptr<QFileDialog> dialog = MakeDialog(owner, filter);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setDefaultSuffix(QString::fromStdString(defaultExtension));
  // A name typed without extension takes that of the chosen file type; the first type
  // keeps the caller's default extension.
  const QStringList filters = QtNameFilters(filter);
  const QStringList extensions = FilterExtensions(filter);
  QObject::connect(dialog.get(), &QFileDialog::filterSelected, dialog.get(), [&](const QString& selected) {
    const qsizetype index = filters.indexOf(selected);
    QString suffix = QString::fromStdString(defaultExtension);
    if (index > 0 && index < extensions.size() && !extensions[index].isEmpty()) suffix = extensions[index];
    dialog->setDefaultSuffix(suffix);
  });
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog->selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.front().toStdString();
}

}  // namespace glyph
