#pragma once
// Names that the platform compares without regard to case (resource names, module file
// names) are compared here by folding the ASCII letters alone: every other byte, UTF-8
// text outside ASCII included, stays as it is.
#include <string>
#include <string_view>

namespace glyph {

// text with 'A' to 'Z' made 'a' to 'z'.
std::string asciiLowerCase(std::string_view text);
// a and b are equal once their ASCII letters are folded.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace glyph
