#pragma once
// The version of the PNG library the program runs with, for the programs' --version.
#include <string>

namespace glyph {

// The libpng version loaded at run time ("1.6.39").
std::string LibpngVersion();

}  // namespace glyph
