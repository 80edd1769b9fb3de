#pragma once
// A list of icons into one icon file, one directory entry and image per icon, in list order.
#include <string>

#include "model/image_item_list.h"
#include "writers/icon_file_options.h"
#include "writers/write_result.h"

namespace glyph {

// Items of kind Bitmap are skipped. Fails, with the reason, when an icon cannot be read or is
// too large, a pixel buffer cannot be had, or the file cannot be written whole; the target is
// then as it was.
WriteResult WriteMultiIconFile(const ImageItemList& list, const std::string& path,
                               const IconFileOptions& options = {});

}  // namespace glyph
