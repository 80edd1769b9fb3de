#pragma once
// The folder and file names of the most recent open request.
#include <string>
#include <vector>

namespace glyph {

struct FileBatch {
  // Normally ends with '/'; each file's full path is folder followed directly by its name.
  std::string folder;
  // The names, without folder, in load order.
  std::vector<std::string> names;
};

}  // namespace glyph
