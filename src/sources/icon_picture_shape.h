#pragma once
// An icon item's size and depth as its picture has them. The handle holds the picture at the
// size its image's own header gives, whatever the directory entry says (a 194x313 image under
// an entry of 0x0, which stands for 256x256), so the item records that size: lists, the
// status bar and the grid's cell then match what is drawn, unscaled.
#include <cstdint>

#include "model/image_item.h"

namespace glyph {

// Sets item's width and height from the picture of icon and, where the entry stored no bit
// count (entryBitCount 0), its bitCount from the image's own depth; the depth the entry's
// colour count gave stays only where the image gives none.
void RecordPictureShape(ImageItem& item, HICON icon, uint16_t entryBitCount);

}  // namespace glyph
