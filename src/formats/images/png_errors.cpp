/*
 * Callbacks for libpng's error and warning hooks, the fatal one never returning to libpng.
 */
#include "formats/images/png_errors.h"

#include <cstdio>

namespace glyph {

void keepPngError(png_structp png, png_const_charp message) {
  auto* text = static_cast<PngErrorText*>(png_get_error_ptr(png));
  // A longer text is cut to 159 characters plus the terminator.
  std::snprintf(text->message, sizeof text->message, "%s", message);
  png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp) {}

}  // namespace glyph
