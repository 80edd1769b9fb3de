#include "icon_sets.h"

#include <utility>

#include "writers/icon_set.h"

namespace glyph::cli {

IconSetsInPlace::IconSetsInPlace(CGlyphcrateDoc& doc, DisplayFilter filter,
                                 const std::vector<uint32_t>& sides, int32_t& failedPictures)
    : doc_(doc) {
  icons_ = std::move(doc.icons);
  standardIcons_ = std::move(doc.standardIcons);
  bitmaps_ = std::move(doc.bitmaps);
  doc.icons.Clear();
  doc.standardIcons.Clear();
  doc.bitmaps.Clear();
  doc.selected = nullptr;
  failedPictures = 0;
  int32_t group = 0;
  for (ImageListId id : SectionsOf(filter).both()) {
    const ImageItemList* list = id == ImageListId::Icons           ? &icons_
                                : id == ImageListId::StandardIcons ? &standardIcons_
                                : id == ImageListId::Bitmaps       ? &bitmaps_
                                                                   : nullptr;
    if (list == nullptr) continue;
    for (const ImageItem& item : *list) {
      const std::vector<ImageItem> set = MakeIconSet(item, sides, group++);
      if (set.empty()) ++failedPictures;
      for (const ImageItem& made : set) doc.icons.Append(made);
    }
  }
}

IconSetsInPlace::~IconSetsInPlace() {
  for (const ImageItem& item : icons_) doc_.icons.Append(item);
  for (const ImageItem& item : standardIcons_) doc_.standardIcons.Append(item);
  for (const ImageItem& item : bitmaps_) doc_.bitmaps.Append(item);
}

}  // namespace glyph::cli
