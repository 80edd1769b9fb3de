/*
 * Chooses between Chinese and English from a snapshot of four environment variables. Reading the
 * environment is kept apart from the decision, which depends on its argument alone.
 */
#include "framework/window_language.h"

#include <cstdlib>
#include <string_view>

namespace glyph {
namespace {

// "zh" of "zh_CN.UTF-8", "en" of "en@quot".
std::string_view LanguageOf(std::string_view locale) { return locale.substr(0, locale.find_first_of("_.@")); }

// An empty locale counts as plain, so with no variable set the answer is Chinese whatever LANGUAGE
// holds. "C.UTF-8" is cut to "C" and counts too.
bool IsPlainLocale(std::string_view locale) {
  const std::string_view language = LanguageOf(locale);
  return language.empty() || language == "C" || language == "POSIX";
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

WindowLanguage WindowLanguageFor(const LocaleVariables& variables) {
  const std::string& locale = !variables.lcAll.empty()        ? variables.lcAll
                              : !variables.lcMessages.empty() ? variables.lcMessages
                                                              : variables.lang;
  if (IsPlainLocale(locale)) return WindowLanguage::Chinese;
  // Entries for other languages are passed over: "fr:en_GB:zh" under "de_DE" skips "fr" and stops
  // at "en".
  std::string_view preferences = variables.language;
  while (!preferences.empty()) {
    const size_t colon = preferences.find(':');
    const std::string_view language = LanguageOf(preferences.substr(0, colon));
    if (language == "zh") return WindowLanguage::Chinese;
    if (language == "en") return WindowLanguage::English;
    // Without a colon this was the last entry. The view must be emptied, because npos + 1 wraps to
    // 0 and would read the same entry again.
    preferences = colon == std::string_view::npos ? std::string_view() : preferences.substr(colon + 1);
  }
  return LanguageOf(locale) == "zh" ? WindowLanguage::Chinese : WindowLanguage::English;
}

LocaleVariables LocaleVariablesOfProcess() {
  return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

}  // namespace glyph
