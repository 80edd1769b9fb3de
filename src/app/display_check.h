#pragma once
// Whether the window can open at all. Qt ends a program whose display it cannot reach with an
// abort and a hint to reinstall it; the window says in one line what is missing instead and
// exits with status 1.
#include <optional>
#include <string>

namespace glyph {

// The one-line message for a terminal when the window has no display to open on: neither
// DISPLAY nor WAYLAND_DISPLAY names a local display that takes a connection (a display on
// another host is left to Qt to reach). nullopt when one answers, or when QT_QPA_PLATFORM
// names a platform of its own (offscreen, minimal, ...), which needs neither.
std::optional<std::string> NoDisplayMessage();

// The same message, once Qt itself has found that it cannot open a display, in place of its
// abort. Installed before the application object is made.
void ExitQuietlyWithoutDisplay();

}  // namespace glyph
