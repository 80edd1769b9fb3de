#pragma once
// .ico and .cur files into ImageItems. A file that cannot be opened raises FileOpenError.
#include <cstdint>
#include <memory>
#include <string>

#include "formats/images/held_animation.h"
#include "model/image_item_list.h"
#include "sources/bitmap_file_reader.h"
#include "sources/load_budget.h"
#include "sources/picture_plan.h"

namespace glyph {

// The images of one icon file, planned: its directory walked once into its entries, the
// distinct images they name (entries that name the data of an image named before share its
// picture) and, for a file read whole, what each will hold decoded.
struct IconFileWalk;
class IconFilePlan final : public PicturePlan {
 public:
  IconFilePlan();
  ~IconFilePlan() override;
  IconFilePlan(IconFilePlan&&) noexcept;
  IconFilePlan& operator=(IconFilePlan&&) noexcept;

  // Reads the file at path and walks its directory: all of the file at once when it starts
  // with an icon directory (or is a PNG file, its one image) and is within the buffer limit
  // and memory; otherwise, when imageByImage, from the open file as the load goes, else not
  // at all (and ReadIconFile reads the file itself). A bitmap file is read as
  // ReadBitmapFile reads one. Throws FileOpenError.
  void Read(const std::string& path, bool imageByImage = false);
  // Walks the icon or cursor file that frame holds: a frame of animation, whose bytes it
  // views, so that the pictures made from it hold animation. A frame that is no icon or
  // cursor file is refused by Load with its reason. The notes of its images begin with name
  // ("frame 3, image 1: ...").
  void ReadFrame(ByteView frame, std::shared_ptr<const HeldAnimation> animation, std::string name);
  // True when Read held the whole file.
  bool HoldsFile() const;
  bool PickAhead(uint64_t& room) override;
  void DecodeAhead() override;
  void ForgetAhead() override;
  // ReadIconFile over what Read found: path names the items.
  bool Load(const std::string& path, ImageItemList& icons, ImageItemList& standardIcons,
            ImageItemList* bitmaps, ImageItemList* cursors, std::string* why, LoadBudget& budget);

 private:
  std::unique_ptr<IconFileWalk> walk_;
};

// Appends every image of the icon file to icons and the file's standard icon to
// standardIcons. A PNG file is read as an icon file of its one 32-bit image; a bitmap file,
// when bitmaps is given, as the bitmap file it is, its bitmap appended to bitmaps. A cursor
// file (an icon directory of type 2), when cursors is given, has its images appended to
// cursors as items of kind Cursor with their hotspots; without cursors it is refused. True when
// a picture was appended; otherwise why, when given, receives the reason (for a file that
// is no icon file, what it is). Decoded pixels are counted against budget, or a default one of its
// own; images that could not be made are noted in it. When plan holds the file (read, and
// perhaps decoded ahead, for a batch), the load follows it; otherwise the file is read and
// planned here, its images decoded ahead on all threads when there are enough of them.
bool ReadIconFile(const std::string& path, ImageItemList& icons, ImageItemList& standardIcons,
                  std::string* why = nullptr, LoadBudget* budget = nullptr, IconFilePlan* plan = nullptr,
                  ImageItemList* bitmaps = nullptr, ImageItemList* cursors = nullptr);

}  // namespace glyph
