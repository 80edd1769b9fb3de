#pragma once
// How the PNG reader and writer take libpng's errors: a fatal error keeps its text for the
// caller's message and leaves by longjmp to the setjmp of the step under way; warnings (a
// bad CRC in an ancillary chunk, an unknown chunk) are dropped, as the picture still reads.
#include <png.h>

namespace glyph {

// Where libpng's text of the last fatal error lands; given to libpng as its error pointer.
struct PngErrorText {
  char message[160] = "";
};

// The error handler: the error pointer must be a PngErrorText.
[[noreturn]] void keepPngError(png_structp png, png_const_charp message);
// The warning handler: ignores the warning.
void ignorePngWarning(png_structp png, png_const_charp message);

}  // namespace glyph
