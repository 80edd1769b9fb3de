// Glyphcrate: the pictures of Windows programs, icon files and bitmap files, in a grid.
#include <cstdio>

#include "app/display_check.h"
#include "app/glyphcrate_app.h"
#include "app/start_up_file.h"
#include "app/terminal_options.h"
#include "framework/win_main.h"

namespace {

glyph::CGlyphcrateApp theApp;

}  // namespace

int main(int argc, char** argv) {
  // --help and --version answer on the terminal, without a display.
  if (const auto answer = glyph::TerminalAnswer(argc, argv)) {
    std::fputs(answer->c_str(), stdout);
    return 0;
  }
  if (const auto message = glyph::NoDisplayMessage()) {
    std::fputs(message->c_str(), stderr);
    return 1;
  }
  glyph::ExitQuietlyWithoutDisplay();
  // The file is read on a thread of its own while the window is made.
  glyph::StartReadingStartUpFile(argc, argv);
  return glyph::AfxWinMain(theApp, argc, argv);
}
