#pragma once
// One ImageItem into one file: an icon file with one image, a cursor file with one image and
// its hotspot, or a bitmap file. The pixels are
// read back from the item's handle at the item's recorded depth. Each gives the reason when
// it fails; the file is then as it was before (see OutputFile).
#include <cstdint>
#include <string>

#include "model/image_item.h"
#include "writers/icon_file_options.h"
#include "writers/write_result.h"

namespace glyph {

// Writes by kind.
WriteResult WriteImageFile(const ImageItem& item, const std::string& path,
                           const IconFileOptions& options = {});
WriteResult WriteIconFile(HICON icon, uint16_t bitsPerPixel, const std::string& path,
                          const IconFileOptions& options = {});
// A cursor item's one image in a cursor file, with the item's hotspot.
WriteResult WriteCursorFile(const ImageItem& item, const std::string& path,
                            const IconFileOptions& options = {});
WriteResult WriteBitmapFile(const ImageItem& item, const std::string& path);

}  // namespace glyph
