#pragma once
// A number of bytes as messages give it: "512 bytes", "2.9 GiB", "1.25 TiB" (binary units,
// three significant digits at most, never rounded up), the units of the program's other
// size texts ("the 256 MiB limit").
#include <cstdint>
#include <string>

namespace glyph {

std::string ByteSizeText(uint64_t bytes);

}  // namespace glyph
