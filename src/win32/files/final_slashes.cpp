/*
 * Strips final slashes down to a minimum length: "///" becomes "/" when Kept, "" when Emptied.
 */
#include "win32/files/final_slashes.h"

namespace glyph {

std::string WithoutFinalSlashes(std::string_view path, RootPath root) {
  const size_t keep = root == RootPath::Kept ? 1 : 0;
  while (path.size() > keep && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

}  // namespace glyph
