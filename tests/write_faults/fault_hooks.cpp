/*
 * Stands in for five system calls through the linker's --wrap, which sends open to __wrap_open and
 * keeps the system's own as __real_open. The wrappers consult the armed fault through Fails and
 * return -1 with errno set, or pass the call on. One fault is armed at a time, and Arm restarts
 * both counters. Only calls is atomic, so Arm and Disarm must not run while another thread is
 * inside a wrapper.
 */
#include "write_faults/fault_hooks.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <optional>

extern "C" {
int __real_open(const char* path, int flags, ...);
ssize_t __real_write(int fd, const void* data, size_t size);
int __real_fsync(int fd);
int __real_syncfs(int fd);
int __real_rename(const char* from, const char* to);
}

namespace glyph::faults {
namespace {

std::optional<Fault> armed;
uint64_t passed = 0;             // bytes let through while a write fault is armed
std::atomic<uint64_t> calls{0};  // calls of the armed kind so far; flushes run side by side

[[noreturn]] void Freeze(int notifyFd) {
  const char done = 'x';
  // Uses the real write because an armed write fault would send a plain one back into Freeze
  // without end.
  [[maybe_unused]] const ssize_t told = __real_write(notifyFd, &done, 1);
  for (;;) ::pause();
}

// Whether call fails now (errno set); a frozen call never returns.
bool Fails(Call call) {
  if (!armed || armed->call != call) return false;
  if (call != Call::Write) {
    const uint64_t number = calls++;
    // With callsBefore 1 and callsFailing 1, call 0 passes, call 1 fails and call 2 passes.
    // Subtracting avoids the overflow that adding to UINT64_MAX would cause.
    if (number < armed->callsBefore || number - armed->callsBefore >= armed->callsFailing) return false;
  }
  if (armed->freezeNotifyFd >= 0) Freeze(armed->freezeNotifyFd);
  errno = armed->error;
  return true;
}

}  // namespace

void Arm(const Fault& fault) {
  armed = fault;
  passed = 0;
  calls = 0;
}

void Disarm() { armed.reset(); }

}  // namespace glyph::faults

using glyph::faults::Call;

extern "C" int __wrap_open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, unsigned int));
    va_end(args);
  }
  // Only files being created: reading the fixtures stays possible.
  if ((flags & O_CREAT) != 0 && glyph::faults::Fails(Call::Open)) return -1;
  return __real_open(path, flags, mode);
}

extern "C" ssize_t __wrap_write(int fd, const void* data, size_t size) {
  using namespace glyph::faults;
  if (armed && armed->call == Call::Write && fd > 2) {
    // A mark of 1000 with 900 passed leaves room for 100: a write of 300 is cut to 100, and the
    // next one fails.
    const uint64_t room = armed->bytesBefore - std::min(passed, armed->bytesBefore);
    if (room == 0) {
      if (Fails(Call::Write)) return -1;
    } else if (size > room) {
      size = static_cast<size_t>(room);  // cut short at the mark
    }
    const ssize_t n = __real_write(fd, data, size);
    if (n > 0) passed += static_cast<uint64_t>(n);
    return n;
  }
  return __real_write(fd, data, size);
}

extern "C" int __wrap_fsync(int fd) {
  if (glyph::faults::Fails(Call::Fsync)) return -1;
  return __real_fsync(fd);
}

extern "C" int __wrap_syncfs(int fd) {
  if (glyph::faults::Fails(Call::Syncfs)) return -1;
  return __real_syncfs(fd);
}

extern "C" int __wrap_rename(const char* from, const char* to) {
  if (glyph::faults::Fails(Call::Rename)) return -1;
  return __real_rename(from, to);
}
