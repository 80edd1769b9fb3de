/*
 * Folds with plain range tests, so the result does not depend on the C locale.
 */
#include "formats/bytes/ascii_case.h"

#include <algorithm>

namespace glyph {
namespace {

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string asciiLowerCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = asciiLower(c);
  return folded;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // Texts of different lengths compare unequal; there is no prefix match.
  return std::ranges::equal(a, b, [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

}  // namespace glyph
