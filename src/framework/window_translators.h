#pragma once
// The translators of the window's language, installed into the running application.
#include <string>

#include "framework/window_language.h"

namespace glyph {

// Chinese: Qt's own Chinese texts (its dialogs and standard buttons), the program's texts as
// written. English: the program's English catalogue (a .qm file made by lrelease) and Qt's
// own texts as they are. False when the catalogue cannot be loaded: the window keeps its
// Chinese texts then.
bool InstallWindowTranslators(WindowLanguage language, const std::string& englishCatalogue);

}  // namespace glyph
