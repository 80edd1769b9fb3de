#include "win32/files/read_only_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <limits>


namespace glyph {

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
  file_ = PosixFile(openRegularFile(path.c_str(), O_RDONLY, &size_));
  if (!file_.valid()) {
    // The modules' reader words it the same way: "is a folder", "not a regular file", or
    // the system's reason.
    throw FileOpenError(path, describeErrno(errno));
  }
  // A writer that shares the file with no one holds it exclusively.
  if (::flock(file_.get(), LOCK_SH | LOCK_NB) != 0) {
    throw FileOpenError(path, "the file is in use by another program");
  }
}

size_t ReadOnlyFile::Read(std::span<uint8_t> buffer) {
  if (!file_.valid()) return 0;
  return readAll(file_.get(), buffer);
}

size_t ReadOnlyFile::ReadAt(uint64_t offset, std::span<uint8_t> buffer) {
  if (!file_.valid() || offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return 0;
  size_t done = 0;
  while (done < buffer.size()) {
    const uint64_t at = offset + done;
    if (at > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) break;
    const ssize_t n = ::pread(file_.get(), buffer.data() + done, buffer.size() - done,
                              static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

bool ReadOnlyFile::Seek(uint64_t offset) {
  if (!file_.valid() || offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) {
    return false;
  }
  return ::lseek(file_.get(), static_cast<off_t>(offset), SEEK_SET) >= 0;
}

}  // namespace glyph
