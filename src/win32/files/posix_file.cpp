/*
 * Wraps descriptors so that early returns close them, and builds whole-file reading on top. In
 * readWholeFile, openRegularFile opens and measures the file, the size is checked before memory is
 * taken, and readAll fills the buffer.
 */
#include "win32/files/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "formats/bytes/checked_alloc.h"
#include "win32/files/system_error_text.h"

namespace glyph {

PosixFile::~PosixFile() { close(); }

PosixFile& PosixFile::operator=(PosixFile&& other) noexcept {
  // Without this test a self-move would close the descriptor and leave the object empty.
  if (this != &other) {
    close();
    fd_ = other.release();
  }
  return *this;
}

int PosixFile::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void PosixFile::close() {
  if (fd_ >= 0) ::close(fd_);
  // Makes a second call harmless, such as the destructor's after an explicit close.
  fd_ = -1;
}

int openRegularFile(const char* path, int flags, uint64_t* size) {
  PosixFile file(::open(path, flags | O_CLOEXEC | O_NONBLOCK, 0666));
  if (!file.valid()) return -1;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return -1;
  if (!S_ISREG(info.st_mode)) {
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  if (size != nullptr) *size = info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
  // Only the open had to be non-blocking; the flag is cleared while the other status flags stay.
  const int status = ::fcntl(file.get(), F_GETFL);
  if (status < 0 || ::fcntl(file.get(), F_SETFL, status & ~O_NONBLOCK) != 0) return -1;
  return file.release();
}

size_t writeAll(int fd, std::span<const uint8_t> data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // If 4 of 10 bytes are taken, the next pass starts at byte 4 with 6 left.
    done += static_cast<size_t>(n);
  }
  return done;
}

size_t readAll(int fd, std::span<uint8_t> buffer) {
  size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t n = ::read(fd, buffer.data() + done, buffer.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // End of file (0) and an error (negative) both stop here, so the count alone does not tell
    // them apart.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

std::string describeErrno(int error) {
  if (error == EISDIR) return "is a folder";
  if (error == EINVAL) return "not a regular file";
  return SystemErrorText(error);
}

Result<FileBytes> readWholeFile(const std::string& path, uint64_t limit) {
  uint64_t size = 0;
  PosixFile file(openRegularFile(path.c_str(), O_RDONLY, &size));
  if (!file.valid()) return Error{ErrorCode::Io, describeErrno(errno)};
  if (size == 0) return Error{ErrorCode::Truncated, "empty file"};
  if (size > limit) {
    return Error{ErrorCode::OverLimit, "larger than " + std::to_string(limit) + " bytes"};
  }
  auto bytes = tryAllocateBytes<FileBytes>(static_cast<size_t>(size));
  if (!bytes) return outOfMemoryFor(size);
  bytes->resize(readAll(file.get(), *bytes));  // shorter when the file shrank meanwhile
  return std::move(*bytes);
}

}  // namespace glyph
