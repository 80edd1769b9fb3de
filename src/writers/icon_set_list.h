#pragma once
// The icon sets made from a run of pictures, one after another in one list of icons, each set
// a group of its own; the list owns the new icons and releases them when it ends.
#include <cstdint>
#include <span>

#include "model/image_item_list.h"

namespace glyph {

class IconSetList {
 public:
  // A set of sides from each picture of lists, in order (null lists are skipped).
  IconSetList(std::span<const ImageItemList* const> lists, std::span<const uint32_t> sides);
  ~IconSetList();
  IconSetList(const IconSetList&) = delete;
  IconSetList& operator=(const IconSetList&) = delete;

  const ImageItemList& icons() const { return icons_; }
  // How many pictures gave no set (a dead handle, memory that ran out).
  int32_t failedPictures() const { return failed_; }

 private:
  ImageItemList icons_;
  int32_t failed_ = 0;
};

}  // namespace glyph
