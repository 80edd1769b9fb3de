/*
 * Runs MakeIconSet on each picture in turn and gathers the icons in one list, whose handles the
 * destructor destroys.
 */
#include "writers/icon_set_list.h"

#include <new>
#include <vector>

#include "win32/images/image_handles.h"
#include "writers/icon_set.h"

namespace glyph {

IconSetList::IconSetList(std::span<const ImageItemList* const> lists, std::span<const uint32_t> sides) {
  int32_t group = 0;
  for (const ImageItemList* list : lists) {
    if (list == nullptr) continue;
    for (const ImageItem& item : *list) {
      // The number advances even when a picture gives no set: if the second of three fails, the
      // groups are 0 and 2.
      const std::vector<ImageItem> set = MakeIconSet(item, sides, group++);
      if (set.empty()) ++failed_;
      size_t kept = 0;
      try {
        for (; kept < set.size(); ++kept) icons_.Append(set[kept]);
      } catch (const std::bad_alloc&) {
        // Those in the list are released by the destructor, the rest here.
        for (size_t i = kept; i < set.size(); ++i) DestroyIcon(set[i].handle);
        // Icons appended before the failure stay in the list, though their picture counts as
        // failed.
        ++failed_;
      }
    }
  }
}

IconSetList::~IconSetList() {
  for (const ImageItem& item : icons_) DestroyIcon(item.handle);
}

}  // namespace glyph
