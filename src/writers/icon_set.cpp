/*
 * Turns one picture into a run of 32-bit icons, one for each side asked for. The item's handle is
 * read once into RGBA pixels, which are then scaled afresh for each side and given a new icon
 * handle. The result is all or nothing: a side out of range, a handle that cannot be made or
 * exhausted memory destroys the icons made so far and gives an empty vector.
 */
#include "writers/icon_set.h"

#include <new>
#include <optional>

#include "formats/images/icon_composite.h"
#include "formats/images/icon_set_picture.h"
#include "win32/images/image_handles.h"

namespace glyph {
namespace {

std::optional<RgbaPixels> PictureOf(const ImageItem& item) {
  // Starts as an error, so a kind that is no picture or a handle that finds nothing ends in the
  // same nullopt as a failed decode.
  Result<RgbaPixels> picture = Error{ErrorCode::Malformed, "no picture"};
  if (HoldsIcon(item.kind)) {
    if (const IconImage* icon = FindIcon(item.handle)) picture = compositeIcon(*icon);
  } else if (item.kind == ImageKind::Bitmap) {
    if (const Dib* bitmap = FindBitmap(item.handle)) picture = bitmapPixels(*bitmap);
  }
  if (!picture || picture->width == 0 || picture->height == 0) return std::nullopt;
  return std::move(picture).value();
}

void Release(std::vector<ImageItem>& items) {
  for (const ImageItem& made : items) DestroyIcon(made.handle);
  items.clear();
}

}  // namespace

std::vector<ImageItem> MakeIconSet(const ImageItem& item, std::span<const uint32_t> sides,
                                   int32_t groupIndex) {
  std::vector<ImageItem> set;
  try {
    const std::optional<RgbaPixels> picture = PictureOf(item);
    if (!picture) return set;
    set.reserve(sides.size());  // so that no push_back can fail with a handle in hand
    for (size_t i = 0; i < sides.size(); ++i) {
      const uint32_t side = sides[i];
      if (side == 0 || side > kMaxIconSetSide) {
        Release(set);
        return set;
      }
      // The copy still holds item's handle until the next line replaces it. Only finished copies
      // enter set, so Release never destroys the caller's icon.
      ImageItem made = item;
      made.handle = CreateIconHandle(iconImageOfRgba(squarePicture(*picture, side)));
      if (made.handle == 0) {
        Release(set);
        return set;
      }
      made.kind = ImageKind::Icon;
      made.width = static_cast<uint16_t>(side);
      made.height = static_cast<uint16_t>(side);
      made.planes = 1;
      made.bitCount = 32;
      made.groupIndex = groupIndex;
      // The index is the position in sides: for 16, 32, 48 the 48-pixel icon gets 2.
      made.origin.indexInGroup = static_cast<int32_t>(i);
      made.origin.storedAsPng = false;
      set.push_back(made);
    }
  } catch (const std::bad_alloc&) {
    Release(set);
  }
  return set;
}

}  // namespace glyph
