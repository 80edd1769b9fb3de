#include "framework/win_main.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "framework/application_font.h"
#include "framework/win_app.h"

namespace glyph {

int AfxWinMain(CWinApp& app, int argc, char** argv) {
  QApplication qt(argc, argv);
  InstallApplicationFont();
  // The dialogs and message boxes of Qt itself speak the program's language too.
  QTranslator translator;
  if (translator.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(&translator);
  }
  std::vector<std::string> arguments;
  const QStringList all = QCoreApplication::arguments();
  for (qsizetype i = 1; i < all.size(); ++i) arguments.push_back(all[i].toStdString());
  app.SetCommandLine(std::move(arguments));
  if (!app.InitInstance()) {
    app.ExitInstance();
    return 1;
  }
  app.Run();
  return app.ExitInstance();
}

}  // namespace glyph
