#pragma once
// What a file holds, told by its first bytes rather than by its name: for data that has no
// name (standard input) and for readers that trust the bytes over the extension.
#include "formats/bytes/byte_view.h"

namespace glyph {

enum class ContentKind { IconFile, BitmapFile, PngFile, Module, CursorFile, AnimatedCursorFile };

// An icon directory (reserved 0, type 1) is an icon file, a cursor directory (reserved 0,
// type 2, at least one entry) a cursor file, "BM" a bitmap file, the PNG
// signature a PNG file (read as an icon file of one image), a RIFF file of form ACON an
// animated cursor file (it takes 12 bytes to tell); anything else is read as a module, whose
// reader refuses what is not one (another RIFF file among them).
ContentKind KindOfContent(ByteView bytes);

// An animated cursor: a RIFF file of form ACON (its first 12 bytes). Other RIFF files are not.
bool IsAnimatedCursorContent(ByteView bytes);

}  // namespace glyph
