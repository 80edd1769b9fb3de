#include "framework/window_translators.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace glyph {

bool InstallWindowTranslators(WindowLanguage language, const std::string& englishCatalogue) {
  // Owned by the application, so they live exactly as long as its texts are looked up.
  auto* translator = new QTranslator(QCoreApplication::instance());
  const bool loaded = language == WindowLanguage::Chinese
                          ? translator->load(QStringLiteral("qtbase_zh_CN"),
                                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))
                          : translator->load(QString::fromStdString(englishCatalogue));
  if (!loaded) {
    delete translator;
    // Without Qt's Chinese file its dialogs speak English, as before; the program's texts
    // need nothing.
    return language == WindowLanguage::Chinese;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

}  // namespace glyph
