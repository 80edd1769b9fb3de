#pragma once
// The old files that a batch of renames replaces, held open across their renames and
// closed by whichever threads are free. A rename over a file drops the old file's last
// name, and the kernel frees its blocks within the rename; where the file system discards
// freed blocks online, that waits for the device, about a millisecond a file. Holding the
// old file open moves that work to its close, and closes on several threads wait for the
// device side by side while the renames go on in order on one thread.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "win32/files/posix_file.h"

namespace glyph {

class ReplacedFiles {
 public:
  // At most this many old files wait to be closed; beyond it Hold closes on its own thread.
  static constexpr size_t kMostWaiting = 256;

  ReplacedFiles();

  // A handle on what stands under target now, which keeps it on disk until it is closed;
  // invalid when nothing does. Never follows a link: a link is what a rename replaces.
  static PosixFile Open(const std::string& target);

  // Takes an old file whose name a rename has just replaced.
  void Hold(PosixFile file);
  // No more files will come: CloseUntilDone returns once the waiting ones are closed.
  void Done();
  // Closes waiting files until Done was called and none is left.
  void CloseUntilDone();

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<PosixFile> waiting_;
  bool done_ = false;
};

}  // namespace glyph
