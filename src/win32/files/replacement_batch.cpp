#include "win32/files/replacement_batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <optional>
#include <string_view>
#include <utility>

#include "base/worker_pool.h"
#include "win32/files/posix_file.h"
#include "win32/files/replaced_files.h"
#include "win32/files/system_error_text.h"

namespace glyph {
namespace {

thread_local ReplacementBatch* current = nullptr;

// Fewer replacements than this are renamed and let go on the calling thread: waking the
// workers costs more than a few old files take to go.
constexpr size_t kSideBySideReplacements = 16;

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
  // A temporary file lies in its target's folder, so the files of one folder lie on one
  // file system: each folder's is looked up once, by its first file.
  std::optional<std::string> lastFolder;  // whose file system is lastDevice
  dev_t lastDevice = 0;
  for (size_t i = 0; i < pending_.size(); ++i) {
    const std::string& temporary = pending_[i].temporary;
    const std::string_view folder(temporary.data(), temporary.rfind('/') + 1);  // "" when none
    if (!lastFolder || folder != *lastFolder) {
      struct stat written {};
      if (::stat(temporary.c_str(), &written) != 0) {
        failures[i] = SystemErrorText(errno);
        lastFolder.reset();
        continue;
      }
      lastFolder.emplace(folder);
      lastDevice = written.st_dev;
    }
    const dev_t device = lastDevice;
    auto done = std::find_if(flushed.begin(), flushed.end(),
                             [&](const auto& f) { return f.first == device; });
    if (done == flushed.end()) {
      flushed.emplace_back(device, FileSystemFlushFailure(temporary));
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
  // One thread renames in order while the others close the old files the renames replace.
  ReplacedFiles replaced;
  std::atomic<bool> renaming{false};
  parallelForIf(pending_.size() >= kSideBySideReplacements, workerThreadCount(), [&](size_t) {
    if (!renaming.exchange(true)) {
      // The closers wait for Done, whatever happens to the renames.
      struct DoneAtEnd {
        ReplacedFiles& files;
        ~DoneAtEnd() { files.Done(); }
      } done{replaced};
      RenameInOrder(failures, replaced);
    }
    replaced.CloseUntilDone();
  });
  const size_t first = heldCount_ - pending_.size();
  for (size_t i = 0; i < pending_.size(); ++i) renamed(first + i, failures[i]);
  pending_.clear();
}

void ReplacementBatch::RenameInOrder(std::vector<std::string>& failures, ReplacedFiles& replaced) {
  for (size_t i = 0; i < pending_.size(); ++i) {
    Held& held = pending_[i];
    if (failures[i].empty()) {
      PosixFile old = ReplacedFiles::Open(held.target);
      if (::rename(held.temporary.c_str(), held.target.c_str()) == 0) {
        replaced.Hold(std::move(old));
      } else {
        failures[i] = SystemErrorText(errno);
        if (failures[i].empty()) failures[i] = "unknown error";
      }
    }
    if (!failures[i].empty()) ::unlink(held.temporary.c_str());
    held.temporary.clear();
  }
}

}  // namespace glyph
