/*
 * Asks libpng itself for its version, with the compile-time header's string as fallback.
 */
#include "formats/images/png_library.h"

#include <png.h>

namespace glyph {

std::string LibpngVersion() {
  const char* version = png_get_libpng_ver(nullptr);
  return version != nullptr ? version : PNG_LIBPNG_VER_STRING;
}

}  // namespace glyph
