#pragma once
// Pictures as PNG files: the object behind an item's handle at its own size and depth, as
// straight RGBA (see formats/images/icon_composite.h), in the smallest exact colour type;
// a picture that was stored as PNG is written as the bytes it was stored as.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/bytes/result.h"
#include "formats/images/dib.h"
#include "model/image_item.h"
#include "writers/write_result.h"

namespace glyph {

// The PNG bytes of an icon or a bitmap handle; the error when it is not live or cannot be
// encoded (too large for the buffer limit, say).
Result<std::vector<uint8_t>> PngOfIcon(HICON icon);
Result<std::vector<uint8_t>> PngOfBitmap(HBITMAP bitmap);
// The same for the objects themselves; they touch no handle, so any thread may call them.
// A picture stored as PNG gives its stored bytes.
Result<std::vector<uint8_t>> PngOfIconImage(const IconImage& icon);
Result<std::vector<uint8_t>> PngOfDib(const Dib& bitmap);
// The PNG image an icon file stores for a large icon: always 8-bit RGBA, as the directory
// entry's 32 bits say and as every reader of icon files expects.
Result<std::vector<uint8_t>> PngImageForIconFile(HICON icon);

// Writes an Icon, Cursor or Bitmap item as one PNG file; any other kind fails and makes no file.
WriteResult WritePngFile(const ImageItem& item, const std::string& path);

}  // namespace glyph
