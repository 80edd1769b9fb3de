#pragma once
// What one save command meant to write and what became of it, so that a save that wrote
// less than it should can tell the user once, at its end.
#include <cstdint>
#include <optional>
#include <string>

#include "commands/message_request.h"
#include "writers/write_result.h"

namespace glyph {

class SaveTally {
 public:
  // One file the command tried to write, with the writer's result.
  void Note(const std::string& path, const WriteResult& result);
  // Files the command meant to write but did not try: all of them, refused before the first
  // with the reason (path being the first of them), or the rest of a batch once the disk is
  // full.
  void NoteRefused(int32_t files, const std::string& path, const std::string& reason);
  void NoteNotAttempted(int32_t files) { attempted_ += files; }

  int32_t attempted() const { return attempted_; }
  int32_t written() const { return written_; }
  // How many of how many files were written, and the first that failed with its reason;
  // nullopt when every file was written (a save that succeeds says nothing).
  std::optional<msg::SaveFailed> Failure() const;

 private:
  int32_t attempted_ = 0;
  int32_t written_ = 0;
  std::string firstFailedPath_;
  std::string firstReason_;
};

}  // namespace glyph
