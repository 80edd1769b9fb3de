/*
 * Swaps the document's pictures for icon sets: all four lists go into held_, and the sets are then
 * made from there and appended to the document's icons.
 */
#include "icon_sets.h"

#include <utility>

#include "writers/icon_set.h"

namespace glyph::cli {

IconSetsInPlace::IconSetsInPlace(CGlyphcrateDoc& doc, DisplayFilter filter,
                                 const std::vector<uint32_t>& sides, int32_t& failedPictures)
    : held_(doc) {
  held_.icons = std::move(doc.icons);
  held_.standardIcons = std::move(doc.standardIcons);
  held_.bitmaps = std::move(doc.bitmaps);
  held_.cursors = std::move(doc.cursors);
  doc.icons.Clear();
  doc.standardIcons.Clear();
  doc.bitmaps.Clear();
  doc.cursors.Clear();
  // It may point at a picture that has just left the lists.
  doc.selected = nullptr;
  failedPictures = 0;
  int32_t group = 0;
  for (ImageListId id : SectionsOf(filter).all()) {
    const ImageItemList* list = held_.ListOf(id);
    if (list == nullptr) continue;
    for (const ImageItem& item : *list) {
      // The number is spent even when no set comes out, so if the second of three pictures fails
      // the sets are groups 0 and 2.
      const std::vector<ImageItem> set = MakeIconSet(item, sides, group++);
      if (set.empty()) ++failedPictures;
      for (const ImageItem& made : set) doc.icons.Append(made);
    }
  }
}

}  // namespace glyph::cli
