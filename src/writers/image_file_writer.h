#pragma once
// One ImageItem into one file: an icon file with one image, or a bitmap file. The pixels are
// read back from the item's handle at the item's recorded depth.
#include <cstdint>
#include <string>

#include "model/image_item.h"
#include "writers/icon_file_options.h"

namespace glyph {

// Writes by kind; any kind but Icon and Bitmap gives false and creates no file.
bool WriteImageFile(const ImageItem& item, const std::string& path, const IconFileOptions& options = {});
bool WriteIconFile(HICON icon, uint16_t bitsPerPixel, const std::string& path,
                   const IconFileOptions& options = {});
bool WriteBitmapFile(const ImageItem& item, const std::string& path);

}  // namespace glyph
