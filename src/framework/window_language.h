#pragma once
// Which language the window speaks, from the user's locale variables. The program's own
// texts are Chinese: they stay for a Chinese locale and for the C/POSIX locale (no locale
// chosen at all); every other locale gets the English translation.
#include <string>

namespace glyph {

enum class WindowLanguage { Chinese, English };

struct LocaleVariables {
  std::string language;    // LANGUAGE: a colon-separated list of preferences
  std::string lcAll;       // LC_ALL
  std::string lcMessages;  // LC_MESSAGES
  std::string lang;        // LANG
};

// As the C library ranks them for messages: the locale is the first set one of LC_ALL,
// LC_MESSAGES and LANG; under the C/POSIX locale LANGUAGE is ignored, otherwise its first
// entry that names Chinese or English decides, and the locale's own language when none does.
WindowLanguage WindowLanguageFor(const LocaleVariables& variables);

LocaleVariables LocaleVariablesOfProcess();

}  // namespace glyph
