/*
 * Counts files tried and written, and keeps the path and reason of the first failure alone.
 */
#include "document/save_tally.h"

namespace glyph {

void SaveTally::Note(const std::string& path, const WriteResult& result) {
  ++attempted_;
  if (result.ok) {
    ++written_;
  } else if (firstFailedPath_.empty()) {
    // An empty path doubles as "no failure yet", so later failures only count as attempted.
    firstFailedPath_ = path;
    firstReason_ = result.reason;
  }
}

void SaveTally::NoteRefused(int32_t files, const std::string& path, const std::string& reason) {
  attempted_ += files;
  if (firstFailedPath_.empty()) {
    firstFailedPath_ = path;
    firstReason_ = reason;
  }
}

std::optional<msg::SaveFailed> SaveTally::Failure() const {
  // Also true when nothing was attempted, since both counts are then 0.
  if (written_ == attempted_) return std::nullopt;
  return msg::SaveFailed{written_, attempted_, firstFailedPath_, firstReason_};
}

}  // namespace glyph
