#pragma once
// The one way every writer puts a file on disk. The bytes go to a new file beside the target,
// which takes the target's place only once it is complete: a write that fails, or a process
// that dies, leaves the file that was there before (or none) and never a part of the new one.
// See ReplacementFile for links, permission bits and flushing.
//
// A stream is written in place instead (InPlaceFile): "-" for standard output, and a name
// that is, or leads through its links to, a device, a fifo or a socket, which a renamed file
// would replace. A caller may ask for regular files to be written in place as well.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "win32/files/in_place_file.h"
#include "win32/files/replacement_file.h"
#include "writers/write_result.h"

namespace glyph {

// How a regular file is written: beside the target and renamed over it, or into the target.
enum class RegularFileWrite { Replace, InPlace };

class OutputFile {
 public:
  explicit OutputFile(std::string path, RegularFileWrite regular = RegularFileWrite::Replace) {
    if (regular == RegularFileWrite::InPlace || IsStreamTarget(path)) {
      inPlace_.emplace(std::move(path));
    } else {
      replacement_.emplace(std::move(path));
    }
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // False when the file could not be made; Finish then gives the reason.
  bool created() const { return inPlace_ ? inPlace_->ok() : replacement_->ok(); }
  // One block; a failure is remembered for Finish.
  void Write(std::span<const uint8_t> bytes) {
    if (inPlace_) {
      inPlace_->Write(bytes);
    } else {
      replacement_->Write(bytes);
    }
  }
  // Puts the file in place. Success when every block was written whole; otherwise the target
  // is as it was (a regular file written in place is left empty) and the reason is given.
  WriteResult Finish() {
    if (inPlace_) return inPlace_->Commit() ? WriteResult::Success() : Failed(*inPlace_);
    return replacement_->Commit() ? WriteResult::Success() : Failed(*replacement_);
  }

 private:
  template <class File>
  static WriteResult Failed(const File& file) {
    WriteResult result = WriteResult::Failure(file.failure());
    result.outOfSpace = file.outOfSpace();
    return result;
  }

  std::optional<ReplacementFile> replacement_;
  std::optional<InPlaceFile> inPlace_;
};

}  // namespace glyph
