#pragma once
// A list of icons into one icon file, or a list of cursors into one cursor file, one
// directory entry and image per picture, in list order.
#include <string>

#include "model/image_item_list.h"
#include "writers/icon_file_options.h"
#include "writers/write_result.h"

namespace glyph {

// The first icon or cursor of the list tells which file it is; bitmaps, and pictures of the
// other of those two kinds, are skipped (an icon file has no place for a hotspot). Fails, with the reason, when an icon cannot be read or is
// too large, a pixel buffer cannot be had, or the file cannot be written whole; the target is
// then as it was.
WriteResult WriteMultiIconFile(const ImageItemList& list, const std::string& path,
                               const IconFileOptions& options = {});

}  // namespace glyph
