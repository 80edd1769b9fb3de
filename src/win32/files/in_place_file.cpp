#include "win32/files/in_place_file.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "win32/files/system_error_text.h"

namespace glyph {
namespace {

// A named socket takes no open(2); a stream socket connected to it receives the bytes.
int ConnectSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  PosixFile socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket.valid()) return -1;
  if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return -1;
  return socket.release();
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool IsStreamTarget(const std::string& path) {
  if (path == kStandardStreamName) return true;
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return false;  // a new file, or a dangling link
  return !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

InPlaceFile::InPlaceFile(std::string target) : target_(std::move(target)) { Open(); }

void InPlaceFile::Open() {
  if (target_ == kStandardStreamName) {
    fd_ = STDOUT_FILENO;
    return;
  }
  if (target_.empty()) return Fail(ENOENT);
  struct stat info {};
  if (::stat(target_.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return Fail(EISDIR);
    // Our own standard output under another name (/dev/stdout, /dev/fd/1, a link to them):
    // written through the descriptor we hold, which works for a socket or a pipe that the
    // name itself cannot be opened as.
    struct stat out {};
    if (!S_ISREG(info.st_mode) && ::fstat(STDOUT_FILENO, &out) == 0 && SameFile(info, out)) {
      fd_ = STDOUT_FILENO;
      return;
    }
    if (S_ISSOCK(info.st_mode)) {
      file_ = PosixFile(ConnectSocket(target_));
      if (!file_.valid()) return Fail(errno);
      fd_ = file_.get();
      return;
    }
  } else if (errno != ENOENT) {
    return Fail(errno);
  }
  // O_TRUNC means nothing to a device or a fifo; a regular file is emptied, not replaced, so
  // whoever holds it open reads the new bytes.
  file_ = PosixFile(::open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666));
  if (!file_.valid()) return Fail(errno);
  fd_ = file_.get();
  struct stat opened {};
  regular_ = ::fstat(fd_, &opened) == 0 && S_ISREG(opened.st_mode);
}

void InPlaceFile::Write(std::span<const uint8_t> bytes) {
  if (!ok()) return;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(errno);
    if (n == 0) return Fail(ENOSPC);
    done += static_cast<size_t>(n);
  }
}

bool InPlaceFile::Commit() {
  if (file_.valid()) {
    if (!ok() && regular_) {
      [[maybe_unused]] const int cut = ::ftruncate(fd_, 0);
    }
    if (::close(file_.release()) != 0) Fail(errno);
  }
  fd_ = -1;
  return ok();
}

void InPlaceFile::Fail(int error) {
  if (!failure_.empty()) return;
  failure_ = SystemErrorText(error);
  outOfSpace_ = IsOutOfSpace(error);
}

}  // namespace glyph
