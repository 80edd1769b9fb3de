/*
 * Turns text into a URL and hands it to the desktop, or to a process-wide substitute opener while
 * one is installed.
 */
#include "framework/shell_execute.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QRegularExpression>

namespace glyph {
namespace {

ScopedShellOpener::Opener& CurrentOpener() {
  static ScopedShellOpener::Opener opener;
  return opener;
}

}  // namespace

QUrl ShellTarget(const std::string& fileOrAddress) {
  const QString text = QString::fromStdString(fileOrAddress);
  // At least two characters must precede the colon, so "C:/a.txt" stays a file path.
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
  if (scheme.match(text).hasMatch()) return QUrl(text);
  return QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
}

bool ShellExecute(const std::string& fileOrAddress) {
  const QUrl target = ShellTarget(fileOrAddress);
  if (const auto& opener = CurrentOpener()) return opener(target);
  return QDesktopServices::openUrl(target);
}

// Saves the opener in force for the destructor to put back; nested scopes must therefore end in
// reverse order.
ScopedShellOpener::ScopedShellOpener(Opener opener) : previous_(std::move(CurrentOpener())) {
  CurrentOpener() = std::move(opener);
}

ScopedShellOpener::~ScopedShellOpener() { CurrentOpener() = std::move(previous_); }

}  // namespace glyph
