/*
 * Runs the folder dialog from typed text, first turning that text into a folder that exists,
 * because the text may be unfinished or name something since removed.
 */
#include "framework/folder_picker.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace glyph {

QString StartingFolder(const std::string& typed) {
  const QString text = QString::fromStdString(typed).trimmed();
  // Empty text yields the current folder. Cleaning drops a final '/', so each step up removes one
  // real name: a missing "/a/b/c" leads to "/a/b".
  QString path = QDir::cleanPath(QDir::current().absoluteFilePath(text));
  // Walks up until a folder exists; the root always does.
  while (!QFileInfo(path).isDir()) {
    const QString parent = QFileInfo(path).absolutePath();
    // The root is its own parent, which ends the walk.
    if (parent == path) break;
    path = parent;
  }
  return path;
}

std::optional<std::string> BrowseForFolder(QWidget* owner, const std::string& title,
                                           const std::string& startFolder) {
  const QString folder = QFileDialog::getExistingDirectory(owner, QString::fromStdString(title),
                                                           StartingFolder(startFolder),
                                                           QFileDialog::ShowDirsOnly);
  if (folder.isEmpty()) return std::nullopt;
  return folder.toStdString();
}

}  // namespace glyph
