#pragma once
// Opening a file with the program that the desktop associates with it, or a web address
// in the browser. Nothing is reported when that fails.
#include <QUrl>
#include <functional>
#include <string>

namespace glyph {

// A text with a scheme of two letters or more ("https:", "mailto:") is an address; anything
// else is a file path, taken relative to the current folder when it is not absolute.
QUrl ShellTarget(const std::string& fileOrAddress);
// True when the desktop took the request.
bool ShellExecute(const std::string& fileOrAddress);

// While alive, ShellExecute hands its targets to opener instead of the desktop.
class ScopedShellOpener {
 public:
  using Opener = std::function<bool(const QUrl&)>;
  explicit ScopedShellOpener(Opener opener);
  ~ScopedShellOpener();
  ScopedShellOpener(const ScopedShellOpener&) = delete;
  ScopedShellOpener& operator=(const ScopedShellOpener&) = delete;

 private:
  Opener previous_;
};

}  // namespace glyph
