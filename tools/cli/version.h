#pragma once
// What --version prints.
#include <string>

namespace glyph::cli {

// "glyphcrate-cli VERSION" and the version of the PNG library, one per line.
std::string VersionText();

}  // namespace glyph::cli
