#pragma once
// The help of glyphcrate-cli: the whole of it for --help, one command's usage and options for
// COMMAND --help. Both are made from one table of commands and one of options, so that they
// never disagree.
#include <string>

#include "cli_options.h"

namespace glyph::cli {

std::string HelpText();
std::string CommandHelpText(Command command);

}  // namespace glyph::cli
