#include "held_pictures.h"

namespace glyph::cli {

HeldPictures::~HeldPictures() {
  // Back into the lists that own their handles; their order no longer matters.
  for (const ImageItem& item : icons) doc_.icons.Append(item);
  for (const ImageItem& item : standardIcons) doc_.standardIcons.Append(item);
  for (const ImageItem& item : bitmaps) doc_.bitmaps.Append(item);
  for (const ImageItem& item : cursors) doc_.cursors.Append(item);
}

const ImageItemList* HeldPictures::ListOf(ImageListId id) const {
  switch (id) {
    case ImageListId::Icons:
      return &icons;
    case ImageListId::StandardIcons:
      return &standardIcons;
    case ImageListId::Bitmaps:
      return &bitmaps;
    case ImageListId::Cursors:
      return &cursors;
    case ImageListId::None:
      break;
  }
  return nullptr;
}

}  // namespace glyph::cli
