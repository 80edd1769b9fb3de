#include "english_messages.h"

#include <cstring>

#include "document/document_texts.h"

namespace glyph::cli {
namespace {

struct Translation {
  const char* text;     // the document's text, or the start of it when a path follows
  const char* english;  // after the path when one follows, else the whole text
  bool pathFollows;
};

const Translation kTranslations[] = {
    {text::kFolderMissing, "folder does not exist (--create makes its last level)", true},
    {text::kCreateFolderFailed, "cannot create folder", true},
    {text::kCannotOpenFile, "cannot open file", true},
    {text::kConvertedCount, "bitmaps turned into icons: ", true},
    {text::kConversionFailed, "the conversion failed", false},
    {text::kClearQuestion, "clear what is loaded already?", false},
    {text::kNotBitmapCompatible, "the icon is not bitmap-compatible; converting it changes part of the picture",
     false},
};

}  // namespace

std::string InEnglish(std::string_view text, int errnoValue) {
  for (const Translation& entry : kTranslations) {
    const std::string_view start = entry.text;
    if (!entry.pathFollows) {
      if (text == start) return entry.english;
      continue;
    }
    if (!text.starts_with(start)) continue;
    const std::string_view rest = text.substr(start.size());
    if (entry.text == text::kConvertedCount) return entry.english + std::string(rest);
    std::string english = std::string(rest) + ": " + entry.english;
    if (entry.text == text::kCreateFolderFailed && errnoValue != 0) {
      english += ": ";
      english += std::strerror(errnoValue);
    }
    return english;
  }
  return std::string(text);
}

}  // namespace glyph::cli
