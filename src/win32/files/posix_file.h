#pragma once
// A file descriptor that closes itself, and the few system calls the file stand-ins share.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/pixel_memory.h"
#include "formats/bytes/result.h"

namespace glyph {

class PosixFile {
 public:
  PosixFile() = default;
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile();
  PosixFile(PosixFile&& other) noexcept : fd_(other.release()) {}
  PosixFile& operator=(PosixFile&& other) noexcept;
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  bool valid() const { return fd_ >= 0; }
  int get() const { return fd_; }
  // Gives up ownership: the caller closes the descriptor.
  int release();
  void close();

 private:
  int fd_ = -1;
};

// open(2) with flags, refusing anything that is not a regular file. The open itself does
// not block, so a fifo or a device never stalls the caller. -1 on failure, errno set.
// size, when given, receives the file's length as it was opened.
int openRegularFile(const char* path, int flags, uint64_t* size = nullptr);

// Writes all of data, retrying short writes. The number of bytes written.
size_t writeAll(int fd, std::span<const uint8_t> data);
// Reads until buffer is full or the file ends. The number of bytes read.
size_t readAll(int fd, std::span<uint8_t> buffer);

// The reason for a failed open or read in the user's words: "is a folder" and "not a
// regular file" for what openRegularFile refuses, the system's text otherwise.
std::string describeErrno(int error);

// The whole of a regular file, read into memory the caller owns, so that the file changing
// or shrinking afterwards cannot touch it. Refused, with the reason, when it cannot be
// opened, is empty, is larger than limit bytes, or memory for it cannot be had. A file that
// shrinks while it is read gives the bytes it still held.
Result<FileBytes> readWholeFile(const std::string& path, uint64_t limit);

}  // namespace glyph
