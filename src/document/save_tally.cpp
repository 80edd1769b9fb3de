#include "document/save_tally.h"

#include "document/document_texts.h"

namespace glyph {

void SaveTally::Note(const std::string& path, const WriteResult& result) {
  ++attempted_;
  if (result.ok) {
    ++written_;
  } else if (firstFailedPath_.empty()) {
    firstFailedPath_ = path;
    firstReason_ = result.reason;
  }
}

std::optional<std::string> SaveTally::FailureText() const {
  if (written_ == attempted_) return std::nullopt;
  return std::string(text::kSaveFailed) + text::kSavedCountBefore + std::to_string(written_) +
         text::kSavedCountMiddle + std::to_string(attempted_) + text::kSavedCountAfter + "\n" +
         firstFailedPath_ + ": " + firstReason_;
}

}  // namespace glyph
