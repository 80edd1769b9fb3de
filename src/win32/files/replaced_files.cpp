/*
 * A bounded queue under one lock: Hold adds files, and threads in CloseUntilDone take and close
 * them until Done is called.
 */
#include "win32/files/replaced_files.h"

#include <fcntl.h>

#include <utility>

namespace glyph {

// Hold never exceeds this capacity, so its push_back does not reallocate.
ReplacedFiles::ReplacedFiles() { waiting_.reserve(kMostWaiting); }

PosixFile ReplacedFiles::Open(const std::string& target) {
  return PosixFile(::open(target.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
}

void ReplacedFiles::Hold(PosixFile file) {
  if (!file.valid()) return;
  std::unique_lock guard(lock_);
  if (waiting_.size() >= kMostWaiting) {
    // The closers are behind, or none runs beside this thread: close it here.
    guard.unlock();
    file.close();
    return;
  }
  waiting_.push_back(std::move(file));
  guard.unlock();
  changed_.notify_one();
}

void ReplacedFiles::Done() {
  {
    std::lock_guard guard(lock_);
    done_ = true;
  }
  changed_.notify_all();
}

void ReplacedFiles::CloseUntilDone() {
  std::unique_lock guard(lock_);
  for (;;) {
    changed_.wait(guard, [this] { return done_ || !waiting_.empty(); });
    // The wait ended with nothing queued, so done_ is set; files queued before Done are still
    // drained first.
    if (waiting_.empty()) return;
    PosixFile file = std::move(waiting_.back());
    waiting_.pop_back();
    // Closing unlocked lets Hold and other closers go on.
    guard.unlock();
    file.close();
    guard.lock();
  }
}

}  // namespace glyph
