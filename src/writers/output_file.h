#pragma once
// The one way every writer puts a file on disk. The bytes go to a new file beside the target,
// which takes the target's place only once it is complete: a write that fails, or a process
// that dies, leaves the file that was there before (or none) and never a part of the new one.
// See ReplacementFile for links, permission bits and flushing.
#include <cstdint>
#include <span>
#include <string>

#include "win32/files/replacement_file.h"
#include "writers/write_result.h"

namespace glyph {

class OutputFile {
 public:
  explicit OutputFile(std::string path) : file_(std::move(path)) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // False when the file could not be made; Finish then gives the reason.
  bool created() const { return file_.ok(); }
  // One block; a failure is remembered for Finish.
  void Write(std::span<const uint8_t> bytes) { file_.Write(bytes); }
  // Puts the file in place. Success when every block was written whole; otherwise the target
  // is as it was and the reason is given.
  WriteResult Finish() {
    return file_.Commit() ? WriteResult::Success() : WriteResult::Failure(file_.failure());
  }

 private:
  ReplacementFile file_;
};

}  // namespace glyph
