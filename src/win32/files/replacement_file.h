#pragma once
// A file written in full before it takes the place of its target: the bytes go to a new,
// hidden file in the target's folder, which is renamed over the target only once every
// byte is written. Until then the target keeps what it held; a failure, or an object
// dropped without Commit, removes the new file and leaves the target as it was.
//
// A target that is a symbolic link is replaced by the new file, link and all: what the link
// points to is never opened or changed. A replaced regular file passes its permission bits
// (and, where the system allows, its owner) on to the new one, and the new file is flushed
// to disk before the rename, so that a crash leaves the old file or the new one, never an
// empty one. A file of a new name is not flushed: there is nothing to lose. While a
// ReplacementBatch is current, a replacing Commit hands the closed file to it instead.
#include <cstdint>
#include <span>
#include <string>

#include "win32/files/posix_file.h"

namespace glyph {

class ReplacementFile {
 public:
  // Makes the new file beside target. An existing target that is a folder, or anything
  // but a regular file or a symbolic link (a fifo, a device), is refused, and so is a
  // regular file that the user may not write.
  explicit ReplacementFile(std::string target);
  ~ReplacementFile();  // a file never committed is removed
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // False once anything failed; failure() then says why.
  bool ok() const { return failure_.empty(); }
  // Why the file was not written, in the system's words ("Permission denied"); empty while ok.
  const std::string& failure() const { return failure_; }
  // Whether that failure was the file system's lack of room (ENOSPC, EDQUOT).
  bool outOfSpace() const { return outOfSpace_; }
  // Whether an existing file (or link) of the target's name is being replaced.
  bool replacing() const { return replacing_; }
  // The new file's name while it is written.
  const std::string& temporaryPath() const { return temporary_; }

  // Appends bytes. The first failure is kept; later writes do nothing.
  void Write(std::span<const uint8_t> bytes);
  // Flushes (when replacing), closes and renames the new file over the target. True when
  // the target now holds every byte written; otherwise the new file is gone, the target
  // untouched, and failure() says why. A replacement within a batch is only closed and
  // held: true then means that the batch has it.
  bool Commit();

 private:
  void Open();
  void Fail(int error);
  void Fail(std::string why);
  void Discard();

  std::string target_;
  std::string temporary_;
  PosixFile file_;
  bool replacing_ = false;
  bool committed_ = false;
  std::string failure_;
  bool outOfSpace_ = false;
};

}  // namespace glyph
