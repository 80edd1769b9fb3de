#pragma once
// The program's own words for each message of the document, as the window shows them: the
// texts of document_texts.h with the message's arguments put in.
#include <functional>
#include <optional>
#include <string>

#include "commands/message_request.h"

namespace glyph {

struct MessageWording {
  std::string text;
  // A reason on a line of its own under the text; empty for none.
  std::string detail;
  // A caption of its own; none: the application's title.
  std::optional<std::string> caption;
};

// One of the texts of document_texts.h in the user's language; none: the text as written.
using TextTranslator = std::function<std::string(const char* text)>;

// The arguments (paths, counts, the system's and the readers' reasons) are put in as they are.
MessageWording WordingOf(const Message& message, const TextTranslator& translate = {});

// What a load left out, in one line for the user: the pictures over the limit, the readers'
// notes, then per file the resources and pictures that could not be read, with the first
// reason. Plain words, the same in the window (under its own text) and on a terminal.
std::string LeftOutSummary(const msg::PicturesLeftOut& leftOut);
// What leftOut says of one file, in the same words without its name; empty for nothing.
std::string OwnProblems(const msg::PicturesLeftOut& leftOut, const std::string& file);
// What the load left out besides what the reason of the file that gave nothing says.
msg::PicturesLeftOut BesidesTheFile(const msg::NothingLoaded& nothing);

}  // namespace glyph
