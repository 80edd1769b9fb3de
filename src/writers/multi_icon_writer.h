#pragma once
// A list of icons into one icon file, one directory entry and image per icon, in list order.
#include <string>

#include "model/image_item_list.h"
#include "writers/icon_file_options.h"

namespace glyph {

// Items of kind Bitmap are skipped. False when the file cannot be created or a pixel buffer
// cannot be had.
bool WriteMultiIconFile(const ImageItemList& list, const std::string& path,
                        const IconFileOptions& options = {});

}  // namespace glyph
