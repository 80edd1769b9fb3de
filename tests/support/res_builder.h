#pragma once
// Compiled resource files (.res) written byte by byte: the empty entry that opens one, then
// entries of a type and a name (numbers or ASCII texts), a language and data.
//
//   std::vector<uint8_t> file = resFileStart();
//   putResEntry(file, 14, "MAIN", groupBytes);          // RT_GROUP_ICON named MAIN
//   putResEntry(file, 3, 1, imageBytes, 0x0407);        // RT_ICON 1, German
#include <cstdint>
#include <string>
#include <vector>

#include "support/byte_builder.h"

namespace glyph::test {

// A type or a name as a header stores it: a number, or an ASCII text as UTF-16.
struct ResId {
  ResId(uint16_t n) : number(n), isNumber(true) {}    // NOLINT: implicit, for tables of entries
  ResId(const char* t) : text(t), isNumber(false) {}  // NOLINT
  uint16_t number = 0;
  std::string text;
  bool isNumber;
};

inline void putResId(std::vector<uint8_t>& out, const ResId& id) {
  if (id.isNumber) {
    put16(out, 0xFFFF);
    put16(out, id.number);
    return;
  }
  for (char c : id.text) put16(out, static_cast<uint8_t>(c));
  put16(out, 0);
}

// One entry: its header, padded to 4 bytes, then its data, padded to 4 bytes.
inline void putResEntry(std::vector<uint8_t>& out, const ResId& type, const ResId& name,
                        const std::vector<uint8_t>& data, uint16_t language = 0x0409) {
  const size_t at = out.size();
  put32(out, static_cast<uint32_t>(data.size()));
  put32(out, 0);  // the header size, once known
  putResId(out, type);
  putResId(out, name);
  while (out.size() % 4 != 0) out.push_back(0);
  put32(out, 0);  // data version
  put16(out, 0x1030);
  put16(out, language);
  put32(out, 0);
  put32(out, 0);
  put32(out, at + 4, static_cast<uint32_t>(out.size() - at));
  out.insert(out.end(), data.begin(), data.end());
  while (out.size() % 4 != 0) out.push_back(0);
}

// The empty entry alone: a resource file without resources.
inline std::vector<uint8_t> resFileStart() {
  std::vector<uint8_t> out;
  putResEntry(out, uint16_t{0}, uint16_t{0}, {}, 0);
  return out;
}

}  // namespace glyph::test
