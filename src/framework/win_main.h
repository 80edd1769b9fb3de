#pragma once
// The program's entry: the Qt application, its font and translations, then the
// application object's start-up, event loop and exit.
namespace glyph {

class CWinApp;

// Returns the process's exit code: 1 when start-up failed.
int AfxWinMain(CWinApp& app, int argc, char** argv);

}  // namespace glyph
