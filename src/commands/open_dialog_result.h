#pragma once
// What the open dialog gives the document back on OK.
#include <string>
#include <vector>

namespace glyph {

struct OpenDialogResult {
  // One file chosen: `first` is its full path and `names` is empty.
  // Several chosen: `first` is their folder without a final '/', `names` their names in the
  // dialog's order.
  std::string first;
  std::vector<std::string> names;
};

}  // namespace glyph
