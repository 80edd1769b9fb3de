#pragma once
// The command-line tool speaks English: each message of the document is worded here from its
// id and arguments, naming its file first where it has one.
#include <string>

#include "commands/message_request.h"

namespace glyph::cli {

std::string InEnglish(const Message& message);

}  // namespace glyph::cli
