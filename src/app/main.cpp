// Glyphcrate: the pictures of Windows programs, icon files and bitmap files, in a grid.
#include "app/glyphcrate_app.h"
#include "framework/win_main.h"

namespace {

glyph::CGlyphcrateApp theApp;

}  // namespace

int main(int argc, char** argv) { return glyph::AfxWinMain(theApp, argc, argv); }
