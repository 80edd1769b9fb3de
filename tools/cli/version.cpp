/*
 * Joins a version macro and the PNG library's answer into text.
 */
#include "version.h"

#include "formats/images/png_library.h"

namespace glyph::cli {

std::string VersionText() {
  return std::string("glyphcrate-cli ") + GLYPHCRATE_VERSION + "\nlibpng " + LibpngVersion() + "\n";
}

}  // namespace glyph::cli
