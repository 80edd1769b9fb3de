#pragma once
// How a path is loaded, by its extension: the text after the last '.' of the whole path,
// compared with the case significant. Anything that is not a picture file is a module.
#include <string_view>

namespace glyph {

enum class FileKind { BitmapFile, IconFile, Module };

FileKind KindOfPath(std::string_view path);

}  // namespace glyph
