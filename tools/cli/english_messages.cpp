#include "english_messages.h"

#include <cstring>
#include <optional>
#include <string>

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
    {text::kPrefixHasSlash, "a file-name prefix cannot contain '/'", true},
    {text::kConvertedCount, "bitmaps turned into icons: ", true},
    {text::kConversionFailed, "the conversion failed", false},
    {text::kClearQuestion, "clear what is loaded already?", false},
    {text::kNotBitmapCompatible, "the icon is not bitmap-compatible; converting it changes part of the picture",
     false},
};

// "保存失败: 已保存 W 个文件, 共 N 个。\nPATH: REASON" as "saved W of N files; the first that
// failed: PATH: REASON".
std::optional<std::string> SaveSummaryInEnglish(std::string_view text) {
  const std::string head = std::string(text::kSaveFailed) + text::kSavedCountBefore;
  if (!text.starts_with(head)) return std::nullopt;
  std::string_view rest = text.substr(head.size());
  const size_t middle = rest.find(text::kSavedCountMiddle);
  if (middle == std::string_view::npos) return std::nullopt;
  const std::string_view written = rest.substr(0, middle);
  rest = rest.substr(middle + std::strlen(text::kSavedCountMiddle));
  const size_t after = rest.find(text::kSavedCountAfter);
  if (after == std::string_view::npos) return std::nullopt;
  const std::string_view attempted = rest.substr(0, after);
  rest = rest.substr(after + std::strlen(text::kSavedCountAfter));
  if (rest.starts_with("\n")) rest.remove_prefix(1);
  return "saved " + std::string(written) + " of " + std::string(attempted) +
         " files; the first that failed: " + std::string(rest);
}

}  // namespace

std::string InEnglish(std::string_view text, int errnoValue) {
  if (std::optional<std::string> summary = SaveSummaryInEnglish(text)) return *summary;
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
