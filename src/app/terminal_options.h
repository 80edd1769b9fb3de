#pragma once
// The two arguments that the window answers on the terminal instead of opening: --help and
// --version, each as the one argument. Any other argument is the path of the file to open.
#include <optional>
#include <string>

namespace glyph {

// The text to print for the command line, or nullopt when the window is to start.
std::optional<std::string> TerminalAnswer(int argc, const char* const* argv);

}  // namespace glyph
