/*
 * Finds out whether a local Wayland or X display answers, by connecting to the socket that the
 * environment names and closing it again without sending anything. NoDisplayMessage makes this
 * test ahead of Qt. ExitQuietlyWithoutDisplay covers what the test lets through, such as a remote
 * display that Qt then fails to reach, by watching Qt's own messages. Both ways end in the same
 * text, kNoDisplay.
 */
#include "app/display_check.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace glyph {
namespace {

constexpr const char* kNoDisplay =
    "glyphcrate: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY names one that can be "
    "reached; glyphcrate-cli lists and saves the pictures without one\n";

// An unset variable and an empty one look the same to the callers. The view points into the
// environment itself, so it holds only while the variable is left unchanged.
std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A unix socket at path takes a connection; abstract names start with '\0'.
bool UnixSocketAnswers(std::string_view path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path that would fill sun_path entirely is refused, which leaves room for the closing zero
  // that the cleared address supplies.
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // A file path counts its closing zero, an abstract name does not, since there each byte counted
  // is part of the name. For display 0 the path has 17 characters and gives 2 + 17 + 1 = 20; the
  // abstract name has 18 bytes with its leading zero and gives 2 + 18 = 20.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() +
                                             (path[0] == '\0' ? 0 : 1));
  const bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
  ::close(fd);
  return answered;
}

bool LoopbackPortAnswers(unsigned port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return answered;
}

bool WaylandAnswers() {
  const std::string_view name = Env("WAYLAND_DISPLAY");
  if (name.empty()) return false;
  // An absolute path is used as it stands; a plain name such as "wayland-0" is looked up in
  // XDG_RUNTIME_DIR.
  if (name.front() == '/') return UnixSocketAnswers(name);
  const std::string_view runtime = Env("XDG_RUNTIME_DIR");
  return !runtime.empty() && UnixSocketAnswers(std::string(runtime) + '/' + std::string(name));
}

// DISPLAY is [host]:number[.screen]. A local display is tried the way the X library tries it
// (its socket, abstract or in /tmp/.X11-unix, or TCP on the loopback); a display on another
// host counts as reachable: only Qt's own attempt can tell, and it may take long.
bool XAnswers() {
  const std::string_view display = Env("DISPLAY");
  // The last colon is taken, so that a host which itself contains colons stays whole.
  const size_t colon = display.rfind(':');
  if (colon == std::string_view::npos) return !display.empty();
  const std::string_view host = display.substr(0, colon);
  unsigned number = 0;
  size_t digits = 0;
  for (const char c : display.substr(colon + 1)) {
    // Stops at the '.' before the screen, so ":1.0" gives 1. The limit is tested before
    // multiplying, which keeps number at 100009 or less.
    if (c < '0' || c > '9' || number > 10000) break;
    number = number * 10 + static_cast<unsigned>(c - '0');
    ++digits;
  }
  if (digits == 0) return false;
  if (host.empty() || host == "unix") {
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    return UnixSocketAnswers(std::string(1, '\0') + socket) || UnixSocketAnswers(socket);
  }
  // X over TCP listens on 6000 plus the display number: "localhost:10.0" is tried at port 6010.
  if (host == "localhost" || host == "127.0.0.1") return LoopbackPortAnswers(6000 + number);
  return true;
}

QtMessageHandler previousHandler = nullptr;

void HandleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Qt's words when no platform plugin could start; its abort would follow.
  if (type == QtFatalMsg && message.contains(QStringLiteral("platform plugin"))) {
    std::fputs(kNoDisplay, stderr);
    // Qt aborts once the handler of a fatal message returns, so the program has to end here. _Exit
    // runs no destructors or exit handlers, as the application object is still being built.
    std::_Exit(1);
  }
  if (previousHandler != nullptr) {
    previousHandler(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}

}  // namespace

std::optional<std::string> NoDisplayMessage() {
  const std::string_view platform = Env("QT_QPA_PLATFORM");
  // With no platform set both kinds are tried and one answer is enough; "xcb" tries X alone.
  const bool wayland = platform.empty() || platform.starts_with("wayland");
  const bool x = platform.empty() || platform.starts_with("xcb");
  if (!wayland && !x) return std::nullopt;
  if ((wayland && WaylandAnswers()) || (x && XAnswers())) return std::nullopt;
  return kNoDisplay;
}

void ExitQuietlyWithoutDisplay() { previousHandler = qInstallMessageHandler(HandleMessage); }

}  // namespace glyph
