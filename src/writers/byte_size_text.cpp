/*
 * Formats a byte count in the largest binary unit that it fills at least once, with decimals cut,
 * not rounded.
 */
#include "writers/byte_size_text.h"

#include <array>

namespace glyph {

std::string ByteSizeText(uint64_t bytes) {
  constexpr std::array<const char*, 6> kUnits{"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
  if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  size_t unit = 0;
  uint64_t scale = 1024;
  // The bound on unit stops scale at 2^60, which still fits 64 bits.
  while (unit + 1 < kUnits.size() && bytes / scale >= 1024) {
    scale *= 1024;
    ++unit;
  }
  const uint64_t whole = bytes / scale;
  // Hundredths of the unit, cut: a figure is never shown larger than it is.
  const uint64_t rest = bytes % scale;
  // In EiB rest can near 2^60, and 100 times that overflows 64 bits.
  const uint64_t hundredths = static_cast<uint64_t>((static_cast<unsigned __int128>(rest) * 100) / scale);
  std::string text = std::to_string(whole);
  const uint64_t decimals = whole >= 100 ? 0 : whole >= 10 ? hundredths / 10 : hundredths;
  if (decimals != 0) {
    // Adding 100 keeps a leading zero: 1076 bytes leave 5 hundredths, 105 gives "05", and the text
    // is "1.05 KiB".
    std::string fraction = whole >= 10 ? std::to_string(decimals) : std::to_string(100 + decimals).substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    text += '.';
    text += fraction;
  }
  text += ' ';
  text += kUnits[unit];
  return text;
}

}  // namespace glyph
