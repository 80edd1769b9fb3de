#pragma once
// Which of the loaded pictures a command works on: the --type, --name, --language, --index,
// --size, --depth and --largest options. Each option may be given more than once; a picture
// is chosen when it matches one value of every option given.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/glyphcrate_doc.h"
#include "held_pictures.h"

namespace glyph::cli {

struct Selection {
  std::vector<ImageKind> kinds;
  // A resource's text name, compared without regard to ASCII case, or "#N" for a number.
  std::vector<std::string> names;
  std::vector<uint16_t> languages;
  std::vector<int32_t> indexes;  // the entry within its icon group or icon file
  struct Size {
    uint16_t width = 0;
    uint16_t height = 0;
  };
  std::vector<Size> sizes;
  std::vector<uint16_t> depths;
  bool largest = false;  // per group, the largest of the pictures the other options chose

  bool Empty() const {
    return kinds.empty() && names.empty() && languages.empty() && indexes.empty() && sizes.empty() &&
           depths.empty() && !largest;
  }
};

// Takes one value of a selection option; false, with why, when the value is not sound.
// Returns nullopt when name is not a selection option.
std::optional<bool> TakeSelectionOption(Selection& selection, std::string_view name, const std::string& value,
                                        std::string& why);
bool IsSelectionOption(std::string_view name);
bool SelectionOptionWantsValue(std::string_view name);

// For each item of list, whether the selection chooses it.
std::vector<bool> ChosenItems(const Selection& selection, const ImageItemList& list);

// Takes the pictures the selection leaves out off the document's lists, so that the save
// commands and the conversions see only the chosen ones, and puts them back when it ends so
// that the document still releases every handle once.
class SetAside {
 public:
  SetAside(CGlyphcrateDoc& doc, const Selection& selection, bool bitmapsOnly = false);

 private:
  HeldPictures held_;
};

}  // namespace glyph::cli
