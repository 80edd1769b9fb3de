#pragma once
// In-place conversions of one ImageItem between bitmap and icon. Only handle and kind change.
#include "model/image_item.h"

namespace glyph {

// A Bitmap item becomes an Icon (fully opaque); its old bitmap handle is released.
bool BitmapToIcon(ImageItem& item);
// An Icon item becomes a Bitmap holding the icon's colour image; the icon handle is left
// alive (another list may share it). A monochrome icon cannot be converted.
bool IconToBitmap(ImageItem& item);
// True for a Bitmap, and for an Icon whose mask has no bit set (no transparent pixel).
bool IsBitmapCompatible(const ImageItem& item);

}  // namespace glyph
