#pragma once
// The framework's own words for message boxes and the file dialogs' answers. Whatever sits
// above maps its requests onto these.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glyph::fw {

enum class BoxButtons : uint8_t { Ok, YesNo };
enum class BoxIcon : uint8_t { None, Question, Warning, Error };
enum class BoxAnswer : uint8_t { Ok, Yes, No };

struct BoxRequest {
  std::string text;
  // Without a caption the application's name is the title.
  std::optional<std::string> caption;
  BoxButtons buttons = BoxButtons::Ok;
  BoxIcon icon = BoxIcon::None;
  // A line under the text (a reason); empty for none.
  std::string detail;
};

// The files chosen in the open dialog. One file: `first` is its full path and `names` is
// empty. Several: `first` is their folder without a final '/', `names` their names in the
// dialog's order.
struct ChosenFiles {
  std::string first;
  std::vector<std::string> names;
};

// The file chosen in the save dialog: its full path and the index of the file type chosen,
// in the order of the dialog's filter.
struct SavedFile {
  std::string path;
  size_t type = 0;
};

}  // namespace glyph::fw
