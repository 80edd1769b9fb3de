#pragma once
// System calls that fail on demand. This test program is linked with --wrap for open, write,
// fsync, syncfs and rename, so that every call the file layer makes passes through here; while no
// fault is armed each goes straight to the system.
#include <cstdint>

namespace glyph::faults {

enum class Call { Open, Write, Fsync, Syncfs, Rename };

struct Fault {
  Call call = Call::Write;
  int error = 0;  // errno of the failing call
  // For Write: bytes that still go through before the failure (a disk that fills up); the
  // write that crosses the mark is cut short there. Other calls fail at once.
  uint64_t bytesBefore = 0;
  // For the other calls: how many go through before the first that fails, and how many fail
  // from there on (the rest go through again).
  uint64_t callsBefore = 0;
  uint64_t callsFailing = UINT64_MAX;
  // When not -1: instead of failing, tell this pipe and wait, frozen, to be killed.
  int freezeNotifyFd = -1;
};

// Arms fault for the calls that follow, until Disarm or the next Arm.
void Arm(const Fault& fault);
void Disarm();

// Arms on construction, disarms on destruction.
class ScopedFault {
 public:
  explicit ScopedFault(const Fault& fault) { Arm(fault); }
  ~ScopedFault() { Disarm(); }
  ScopedFault(const ScopedFault&) = delete;
  ScopedFault& operator=(const ScopedFault&) = delete;
};

}  // namespace glyph::faults
