#pragma once
// An icon set made from one picture: an icon image for each side asked for, the picture
// scaled to it as thumbnails are (see icon_set_picture.h), for icon files that a program
// ships with (16, 24, 32, 48, 64 and 256 pixels, say).
#include <cstdint>
#include <span>
#include <vector>

#include "model/image_item.h"

namespace glyph {

// The largest side an icon set may ask for: the largest image that Windows reads from an
// icon file.
inline constexpr uint32_t kMaxIconSetSide = 256;

// One icon item per side, in the order given, each a new handle that the caller owns; they
// keep item's source path and origin and take groupIndex. Empty when the picture cannot be
// read (a dead handle, a kind that is no picture) or memory runs out.
std::vector<ImageItem> MakeIconSet(const ImageItem& item, std::span<const uint32_t> sides,
                                   int32_t groupIndex);

}  // namespace glyph
