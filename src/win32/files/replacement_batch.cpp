#include "win32/files/replacement_batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "base/worker_pool.h"
#include "win32/files/posix_file.h"
#include "win32/files/system_error_text.h"

namespace glyph {
namespace {

thread_local ReplacementBatch* current = nullptr;

// A rename over a file drops the old file's last name, and the kernel frees its blocks
// within the rename; where the file system discards freed blocks online, that waits for the
// device, about a millisecond a file. Holding each old file open across its rename moves
// that work to the close, and the closes of many replaced files run side by side on the
// workers, where the device takes their discards at once, while the renames stay in order
// on the calling thread. At most this many old files are held at a time.
constexpr size_t kReplacedHeldOpen = 256;

// A handle on what stands under target now, which keeps it on disk until closed; invalid
// when nothing does. Never follows a link: a link is what the rename replaces.
PosixFile HoldReplaced(const std::string& target) {
  return PosixFile(::open(target.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
}

// Closes the held old files, side by side when there are several, and empties the list.
void ReleaseReplaced(std::vector<PosixFile>& replaced) {
  parallelForIf(replaced.size() > 1, replaced.size(), [&](size_t i) { replaced[i].close(); });
  replaced.clear();
}

// Reopens a closed temporary file and flushes it; the system's reason when that fails. A
// file whose mode forbids reading (kept from the file it replaces) is opened for writing.
std::string FlushFailure(const std::string& path) {
  PosixFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid() && errno == EACCES) file = PosixFile(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
  if (!file.valid()) return SystemErrorText(errno);
  if (::fsync(file.get()) != 0) return SystemErrorText(errno);
  return {};
}

// One flush of the whole file system that holds path; the reason when it fails.
std::string FileSystemFlushFailure(const std::string& path) {
  PosixFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid() && errno == EACCES) file = PosixFile(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
  if (!file.valid()) return SystemErrorText(errno);
  if (::syncfs(file.get()) != 0) return SystemErrorText(errno);
  return {};
}

}  // namespace

std::vector<std::string> ReplacementBatch::Flush() const {
  std::vector<std::string> failures(pending_.size());
  if (pending_.size() == 1) {
    failures[0] = FlushFailure(pending_[0].temporary);
    return failures;
  }
  // Many files: one flush of each file system they lie on, which the kernel turns into one
  // journal commit where a flush per file costs a commit each. A failed one fails every file
  // it covered.
  std::vector<std::pair<dev_t, std::string>> flushed;
  for (size_t i = 0; i < pending_.size(); ++i) {
    struct stat written {};
    if (::stat(pending_[i].temporary.c_str(), &written) != 0) {
      failures[i] = SystemErrorText(errno);
      continue;
    }
    auto done = std::find_if(flushed.begin(), flushed.end(),
                             [&](const auto& f) { return f.first == written.st_dev; });
    if (done == flushed.end()) {
      flushed.emplace_back(written.st_dev, FileSystemFlushFailure(pending_[i].temporary));
      done = flushed.end() - 1;
    }
    failures[i] = done->second;
  }
  return failures;
}

ReplacementBatch::ReplacementBatch() : outer_(current) { current = this; }

ReplacementBatch::~ReplacementBatch() {
  for (const Held& held : pending_) {
    if (!held.temporary.empty()) ::unlink(held.temporary.c_str());
  }
  current = outer_;
}

ReplacementBatch* ReplacementBatch::Current() { return current; }

void ReplacementBatch::Hold(const std::string& temporary, const std::string& target) {
  pending_.push_back(Held{temporary, target});
  ++heldCount_;
}

void ReplacementBatch::Commit(const std::function<void(size_t, const std::string&)>& renamed) {
  std::vector<std::string> failures = Flush();
  const size_t first = heldCount_ - pending_.size();
  std::vector<PosixFile> replaced;
  replaced.reserve(std::min(pending_.size(), kReplacedHeldOpen));
  for (size_t i = 0; i < pending_.size(); ++i) {
    Held& held = pending_[i];
    if (failures[i].empty()) {
      PosixFile old = HoldReplaced(held.target);
      if (::rename(held.temporary.c_str(), held.target.c_str()) != 0) {
        failures[i] = SystemErrorText(errno);
        if (failures[i].empty()) failures[i] = "unknown error";
      } else if (old.valid()) {
        replaced.push_back(std::move(old));
      }
    }
    if (!failures[i].empty()) ::unlink(held.temporary.c_str());
    held.temporary.clear();
    renamed(first + i, failures[i]);
    if (replaced.size() == kReplacedHeldOpen) ReleaseReplaced(replaced);
  }
  ReleaseReplaced(replaced);
  pending_.clear();
}

}  // namespace glyph
