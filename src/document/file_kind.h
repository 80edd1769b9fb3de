#pragma once
// How a path is loaded, by its extension: the text after the last '.' of the whole path,
// compared with the case significant. Anything that is not a picture file is a module.
#include <string_view>

#include "formats/modules/module_format.h"

namespace glyph {

enum class FileKind { BitmapFile, IconFile, PngFile, Module, CursorFile, AnimatedCursorFile };

FileKind KindOfPath(std::string_view path);

// KindOfPath, except that a file it would read as a module whose first bytes are the PNG
// signature is a PNG file, one that starts with a cursor directory a cursor file, and a RIFF
// file of form ACON an animated cursor file: a picture saved under another name (or none) is
// still a picture.
FileKind KindOfFile(std::string_view path);

// A module's path ending in .res (or .RES) names a compiled resource file: one that is none is
// refused as such, not as something that is no PE or NE module. Which format is read is still
// told by the content, so a module saved under that name loads.
ExpectedModule ModuleNamedBy(std::string_view path);

}  // namespace glyph
