/*
 * Decodes the units front to back, joins surrogate pairs into one code point, and writes each code
 * point as one to four UTF-8 bytes.
 */
#include "formats/modules/utf16.h"

#include "formats/bytes/byte_reader.h"

namespace glyph {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Six bits go into each trailing byte, the rest into the lead byte: U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string utf16leToUtf8(ByteView units) {
  std::string out;
  out.reserve(units.size());
  ByteReader reader(units);
  while (reader.remaining() >= 2) {
    const uint32_t unit = reader.u16le().value();
    if (isHighSurrogate(unit) && reader.remaining() >= 2) {
      // A copy looks ahead without consuming: a next unit that is no low surrogate stays for the
      // following round.
      ByteReader peek = reader;
      const uint32_t next = peek.u16le().value();
      if (isLowSurrogate(next)) {
        reader = peek;
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        appendUtf8(out, static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00)));
        continue;
      }
    }
    appendUtf8(out,
               isHighSurrogate(unit) || isLowSurrogate(unit) ? kReplacement : static_cast<char32_t>(unit));
  }
  return out;
}

}  // namespace glyph
