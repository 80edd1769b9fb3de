#include "sources/icon_picture_shape.h"

#include "formats/images/icon_composite.h"
#include "formats/images/icon_file_format.h"
#include "win32/images/image_handles.h"

namespace glyph {

void RecordEntryShape(ImageItem& item, const EntryShape& entry) {
  item.width = iconEntrySide(entry.width);
  item.height = iconEntrySide(entry.height);
  item.planes = entry.planes == 0 ? 1 : entry.planes;
  item.bitCount = entry.bitCount;
  // An 8-bit colour count never reaches 256, so this gives 1, 4 or 32.
  if (item.bitCount == 0) item.SetBitCountFromColors(entry.colorCount);
}

void RecordPictureShape(ImageItem& item, HICON icon, uint16_t entryBitCount) {
  const IconImage* picture = FindIcon(icon);
  if (picture == nullptr) return;
  // Decoded pictures are at most kMaxImageSide on each side, well within 16 bits.
  const PictureSize size = iconSize(*picture);
  item.width = static_cast<uint16_t>(size.width);
  item.height = static_cast<uint16_t>(size.height);
  if (entryBitCount != 0) return;
  // A monochrome picture has no colour bitmap: its image is 1 bit deep.
  const uint16_t depth = picture->color ? picture->color->bitCount : 1;
  if (depth != 0) item.bitCount = depth;
}

}  // namespace glyph
