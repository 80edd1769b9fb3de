/*
 * Runs the program from start to exit. The QApplication has to exist first: the argument list is
 * read from it and the translators are installed into it, before the application object starts and
 * can show a window.
 */
#include "framework/win_main.h"

#include <QApplication>
#include <cstdio>

#include "framework/application_font.h"
#include "framework/win_app.h"
#include "framework/window_language.h"
#include "framework/window_translators.h"

namespace glyph {

int AfxWinMain(CWinApp& app, int argc, char** argv) {
  QApplication qt(argc, argv);
  InstallApplicationFont();
  // The window, and the dialogs and message boxes of Qt itself, speak the user's language.
  const std::string catalogue = app.EnglishCatalogue();
  if (!InstallWindowTranslators(WindowLanguageFor(LocaleVariablesOfProcess()), catalogue)) {
    std::fprintf(stderr, "%s: cannot load the English texts (%s); the window shows its Chinese ones\n",
                 app.AppName().c_str(), catalogue.c_str());
  }
  std::vector<std::string> arguments;
  const QStringList all = QCoreApplication::arguments();
  for (qsizetype i = 1; i < all.size(); ++i) arguments.push_back(all[i].toStdString());
  app.SetCommandLine(std::move(arguments));
  if (!app.InitInstance()) {
    // ExitInstance runs after a failed start as well, but its result is dropped and the exit code
    // is 1.
    app.ExitInstance();
    return 1;
  }
  app.Run();
  return app.ExitInstance();
}

}  // namespace glyph
