#pragma once
// The command-line tool speaks English: the document's own texts (in the window's language)
// that reach the terminal are put into English here, each naming its file first.
#include <string>
#include <string_view>

namespace glyph::cli {

// The English form of a text of the document; any other text is returned as it is.
// errnoValue is the system's reason for a failed folder creation (0 when unknown).
std::string InEnglish(std::string_view text, int errnoValue);

}  // namespace glyph::cli
