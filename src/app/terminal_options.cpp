/*
 * Compares a lone argument with two exact strings and builds the reply as text, leaving the
 * printing to the caller. With no argument, several, or one that matches neither, the result is
 * nullopt.
 */
#include "app/terminal_options.h"

#include <QtGlobal>
#include <string_view>

#include "formats/images/png_library.h"

namespace glyph {
namespace {

constexpr const char* kHelp = R"(Usage: glyphcrate [FILE]
       glyphcrate --help | --version

Opens the Glyphcrate window, which shows the icons and bitmaps of Windows modules (.exe, .dll
and any other PE or NE file), icon files (.ico), bitmap files (.bmp, .dib) and PNG images
(.png) in a grid and saves them as icon and bitmap files. With FILE, that file is loaded first. For a terminal
without a window, see glyphcrate-cli(1).

  --help     show this text
  --version  show the version of the program and of the libraries it uses
)";

}  // namespace

std::optional<std::string> TerminalAnswer(int argc, const char* const* argv) {
  if (argc != 2) return std::nullopt;
  const std::string_view arg = argv[1];
  if (arg == "--help") return kHelp;
  if (arg == "--version") {
    // qVersion() is the Qt loaded at run time and QT_VERSION_STR the one compiled against, so the
    // two can differ.
    return std::string("glyphcrate ") + GLYPHCRATE_VERSION + "\nQt " + qVersion() + " (built with " +
           QT_VERSION_STR + ")\nlibpng " + LibpngVersion() + "\n";
  }
  return std::nullopt;
}

}  // namespace glyph
