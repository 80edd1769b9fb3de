/*
 * Maps 32-bit handles to file descriptors through one process-wide table. Opening checks the
 * request, opens the file, locks it without waiting, and only then empties and registers it.
 * Writing uses a copy of the table entry; closing takes the entry out before closing the
 * descriptor.
 */
#include "win32/files/file_handles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <optional>

#include "win32/files/posix_file.h"
#include "win32/numbered_handles.h"

namespace glyph {
namespace {

struct OpenFile {
  int fd = -1;
  bool writable = false;
};

NumberedHandles<OpenFile>& table() {
  static NumberedHandles<OpenFile> instance;
  return instance;
}

HANDLE32 insert(OpenFile file) {
  // The number that would reach INVALID_HANDLE_VALUE is never given.
  const HANDLE32 handle = table().Insert(file, INVALID_HANDLE_VALUE - 1);
  // A 0 from the table becomes the failure value that CreateFileA tests for.
  return handle == 0 ? INVALID_HANDLE_VALUE : handle;
}

}  // namespace

HANDLE32 CreateFileA(const char* path, uint32_t desiredAccess, uint32_t shareMode, const void* /*security*/,
                     uint32_t creationDisposition, uint32_t /*flagsAndAttributes*/,
                     HANDLE32 /*templateFile*/) {
  if (path == nullptr || *path == '\0') return INVALID_HANDLE_VALUE;
  const bool canRead = (desiredAccess & GENERIC_READ) != 0;
  const bool canWrite = (desiredAccess & GENERIC_WRITE) != 0;
  if (!canRead && !canWrite) return INVALID_HANDLE_VALUE;

  int flags = canRead && canWrite ? O_RDWR : (canWrite ? O_WRONLY : O_RDONLY);
  switch (creationDisposition) {
    case CREATE_ALWAYS:
      flags |= O_CREAT;
      break;
    case CREATE_NEW:
      flags |= O_CREAT | O_EXCL;
      break;
    case OPEN_EXISTING:
      break;
    default:
      return INVALID_HANDLE_VALUE;
  }
  // The ftruncate below needs a descriptor open for writing.
  if (creationDisposition == CREATE_ALWAYS && !canWrite) return INVALID_HANDLE_VALUE;

  // Truncation waits until the lock is held, so that a file that another handle holds
  // is never emptied; and nothing that is not a regular file (a fifo, a device) is opened
  // for good.
  PosixFile file(openRegularFile(path, flags));
  if (!file.valid()) return INVALID_HANDLE_VALUE;
  // Any nonzero share mode takes a shared lock, whichever bits are set, so two such handles can
  // hold one file together.
  const int lockMode = shareMode == 0 ? LOCK_EX : LOCK_SH;
  if (::flock(file.get(), lockMode | LOCK_NB) != 0) return INVALID_HANDLE_VALUE;
  if (creationDisposition == CREATE_ALWAYS && ::ftruncate(file.get(), 0) != 0) {
    return INVALID_HANDLE_VALUE;
  }
  const HANDLE32 handle = insert(OpenFile{file.get(), canWrite});
  // Only a registered handle takes over the descriptor; otherwise file still owns it.
  if (handle != INVALID_HANDLE_VALUE) file.release();
  return handle;
}

bool WriteFile(HANDLE32 handle, std::span<const uint8_t> data, uint32_t* written) {
  if (written != nullptr) *written = 0;
  // written holds 32 bits, so longer data is refused before a byte goes out.
  if (data.size() > UINT32_MAX) return false;
  const std::optional<OpenFile> file = table().Copy(handle);
  if (!file || !file->writable) return false;
  const size_t done = writeAll(file->fd, data);
  if (written != nullptr) *written = static_cast<uint32_t>(done);
  return done == data.size();
}

bool CloseHandle(HANDLE32 handle) {
  // With the entry gone first, a second close finds nothing and cannot close a descriptor number
  // that the system has reused.
  const std::optional<OpenFile> file = table().TakeIf(handle, [](const OpenFile&) { return true; });
  return file.has_value() && ::close(file->fd) == 0;
}

size_t OpenFileHandleCount() { return table().Size(); }

}  // namespace glyph
