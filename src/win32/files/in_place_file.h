#pragma once
// A file written into itself: opened, truncated where it is a regular file, and written,
// with no temporary file beside it. This is how a stream is written (standard output, a
// fifo, a character device, a socket), and how a thumbnail is handed to a thumbnail service
// that opened the output file itself and reads back from its own descriptor: a file renamed
// over that path would never reach it.
#include <cstdint>
#include <span>
#include <string>

#include "win32/files/posix_file.h"

namespace glyph {

// The name that stands for standard output, as in every command-line tool.
inline constexpr const char* kStandardStreamName = "-";

// Whether a save to path must be written in place rather than replaced: "-" (standard
// output), or a name that is, or whose links lead to, something that exists and is neither a
// regular file nor a folder (a character or block device, a fifo, a socket). Replacing such a
// name would put a regular file where the device or the stream stood.
bool IsStreamTarget(const std::string& path);

class InPlaceFile {
 public:
  // Opens target for writing: "-" is standard output (left open at the end); a socket is
  // connected to; anything else is opened through its links, created (0666 less the umask)
  // when missing and truncated when it is a regular file. A folder is refused.
  explicit InPlaceFile(std::string target);
  InPlaceFile(const InPlaceFile&) = delete;
  InPlaceFile& operator=(const InPlaceFile&) = delete;

  // False once anything failed; failure() then says why, in the system's words.
  bool ok() const { return failure_.empty(); }
  const std::string& failure() const { return failure_; }
  // Whether that failure was the lack of room (ENOSPC, EDQUOT).
  bool outOfSpace() const { return outOfSpace_; }

  // Appends bytes. The first failure is kept; later writes do nothing.
  void Write(std::span<const uint8_t> bytes);
  // Closes the file (standard output is only flushed to its end). True when every byte was
  // written. A regular file whose write failed is cut back to empty, so that no reader takes
  // a part for the whole.
  bool Commit();

 private:
  void Open();
  void Fail(int error);

  std::string target_;
  PosixFile file_;
  int fd_ = -1;  // file_'s descriptor, or standard output's, which is not ours to close
  bool regular_ = false;
  std::string failure_;
  bool outOfSpace_ = false;
};

}  // namespace glyph
