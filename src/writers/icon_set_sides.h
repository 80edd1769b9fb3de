#pragma once
// The sides of an icon set as a person types them, "16,24,32,48,64,256": the command line's
// --sizes and the window's one-file save read them alike.
#include <cstdint>
#include <string_view>
#include <vector>

namespace glyph {

// Each side once, in the order given; empty when any of them is not a whole number from 1 to
// kMaxIconSetSide, or when the text is empty. No spaces are taken.
std::vector<uint32_t> IconSetSidesNamed(std::string_view text);

}  // namespace glyph
