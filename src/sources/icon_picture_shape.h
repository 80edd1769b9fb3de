#pragma once
// An icon item's size and depth as its picture has them. The handle holds the picture at the
// size its image's own header gives, whatever the directory entry says (a 194x313 image under
// an entry of 0x0, which stands for 256x256), so the item records that size: lists, the
// status bar and the grid's cell then match what is drawn, unscaled.
#include <cstdint>

#include "model/image_item.h"

namespace glyph {

// The shape an icon directory entry (an icon file's or a module group's) gives its item before
// the picture is made: a side byte of 0 stands for 256, a bit count of 0 is taken from the
// colour count, and 0 planes count as 1.
struct EntryShape {
  uint8_t width = 0;
  uint8_t height = 0;
  uint8_t colorCount = 0;
  uint16_t planes = 0;
  uint16_t bitCount = 0;
};
void RecordEntryShape(ImageItem& item, const EntryShape& entry);

// Sets item's width and height from the picture of icon and, where the entry stored no bit
// count (entryBitCount 0), its bitCount from the image's own depth; the depth the entry's
// colour count gave stays only where the image gives none.
void RecordPictureShape(ImageItem& item, HICON icon, uint16_t entryBitCount);

}  // namespace glyph
