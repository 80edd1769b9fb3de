#pragma once
// Paths that name a folder with or without final '/': the folder services compare and
// examine them without it.
#include <string>
#include <string_view>

namespace glyph {

// What a path made only of '/' becomes.
enum class RootPath {
  Kept,     // "/" stays "/": the path still names the root folder
  Emptied,  // "" : a caller that takes an empty path for no folder never looks at the root
};

// path without its final '/' characters; for a path of nothing but '/', as root says.
std::string WithoutFinalSlashes(std::string_view path, RootPath root);

}  // namespace glyph
