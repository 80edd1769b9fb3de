#pragma once
// .ico files into ImageItems. A file that cannot be opened raises FileOpenError.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/pixel_memory.h"
#include "model/image_item_list.h"
#include "sources/load_budget.h"

namespace glyph {

// Appends every image of the icon file to icons and the file's standard icon to
// standardIcons. True when at least one icon was appended; otherwise why, when given,
// receives the reason. Entries that name the data of an image named before share its
// picture; decoded pixels are counted against budget, or a default one of its own. The
// images are decoded ahead on all threads when there are enough of them; when ahead holds
// the file read (and its images decoded) ahead, they are taken from there instead.
class IconFileAhead;
bool ReadIconFile(const std::string& path, ImageItemList& icons, ImageItemList& standardIcons,
                  std::string* why = nullptr, LoadBudget* budget = nullptr, IconFileAhead* ahead = nullptr);

// An icon file read whole and its images decoded ahead of ReadIconFile (for the files of a
// batch, on another thread). Planning walks the directory as ReadIconFile will. Only a
// shortcut: ReadIconFile still decides, charges and names every image itself, in order.
class IconFileAhead {
 public:
  IconFileAhead();
  ~IconFileAhead();
  IconFileAhead(IconFileAhead&&) noexcept;
  IconFileAhead& operator=(IconFileAhead&&) noexcept;

  // Reads the whole file when it starts with an icon directory and is within the buffer
  // limit and memory; otherwise holds nothing, and ReadIconFile reads the file itself.
  // Throws FileOpenError as ReadIconFile does.
  void Read(const std::string& path);
  // Picks the images that fit in room, which shrinks by their decoded bytes. False when
  // some image did not fit.
  bool Plan(uint64_t& room);
  // Decodes what Plan picked, on all threads when it is worth it.
  void Decode();
  // Drops what was planned and decoded; the bytes read stay for ReadIconFile.
  void Forget();

 private:
  friend bool ReadIconFile(const std::string&, ImageItemList&, ImageItemList&, std::string*, LoadBudget*,
                           IconFileAhead*);
  struct Pictures;
  std::optional<FileBytes> bytes_;
  std::unique_ptr<Pictures> pictures_;
};

}  // namespace glyph
