#pragma once
// UTF-16 as resource names store it, turned into the UTF-8 that every text here uses.
#include <string>

#include "formats/bytes/byte_view.h"

namespace glyph {

// Little-endian UTF-16 code units to UTF-8. A surrogate without its partner becomes U+FFFD;
// a trailing odd byte is ignored. Zero units are kept as they are.
std::string utf16leToUtf8(ByteView units);

}  // namespace glyph
