#pragma once
// Cutting UTF-8 text to a byte limit without splitting a character.
#include <cstddef>
#include <string_view>

namespace glyph {

// The length of the longest prefix of text that has at most maxBytes bytes and does not end
// inside a character (it never stops before a continuation byte, 10xxxxxx).
inline size_t Utf8PrefixLength(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text.size();
  size_t length = maxBytes;
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  return length;
}

}  // namespace glyph
