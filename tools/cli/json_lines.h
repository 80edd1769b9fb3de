#pragma once
// The list command's JSON Lines form: one JSON object per picture, one per line.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "model/image_item.h"

namespace glyph::cli {

// text as a JSON string, quotes included. Quotes, backslashes and control characters are
// escaped, so a tab or a line feed in a file name stays inside its line; bytes that are not
// UTF-8 (file names are bytes) become U+FFFD, as JSON text must be Unicode.
std::string JsonString(std::string_view text);

// One picture: the tab format's fields and where the picture was stored.
void WriteJsonLine(std::ostream& out, const char* list, int32_t index, const char* kind,
                   const ImageItem& item);

}  // namespace glyph::cli
