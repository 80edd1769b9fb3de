#include "win32/files/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "win32/files/replacement_batch.h"
#include "win32/files/system_error_text.h"

namespace glyph {
namespace {

// The folder part of path, with its final '/'; empty for a name in the current folder.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A name no other writer is likely to pick; O_EXCL settles the rest.
std::string TemporaryName(const std::string& folder) {
  thread_local std::mt19937_64 random{std::random_device{}()};
  char name[40];
  std::snprintf(name, sizeof name, ".glyphcrate-%016llx.tmp", static_cast<unsigned long long>(random()));
  return folder + name;
}

constexpr int kNameAttempts = 16;

}  // namespace

ReplacementFile::ReplacementFile(std::string target) : target_(std::move(target)) { Open(); }

void ReplacementFile::Open() {
  if (target_.empty()) return Fail(ENOENT);
  if (target_.back() == '/') return Fail(EISDIR);

  // What stands under the target's name decides how it is replaced. The link itself is
  // looked at, never what it points to.
  struct stat existing {};
  bool keepMode = false;
  if (::lstat(target_.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) return Fail(EISDIR);
    if (!S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) {
      return Fail("not a regular file");
    }
    replacing_ = true;
    keepMode = S_ISREG(existing.st_mode);
    // A file the user may not write stays as it is, although its folder would allow the
    // rename: replacing it would overrule its permissions.
    if (keepMode && ::access(target_.c_str(), W_OK) != 0) return Fail(errno);
  } else if (errno != ENOENT) {
    return Fail(errno);  // a name too long, a path through a file, a folder not searchable
  }

  const std::string folder = FolderOf(target_);
  for (int attempt = 0; attempt < kNameAttempts && !file_.valid(); ++attempt) {
    const std::string name = TemporaryName(folder);
    // 0666 less the umask, as any new file of the user's.
    file_ = PosixFile(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file_.valid()) {
      temporary_ = name;
    } else if (errno != EEXIST) {
      return Fail(errno);
    }
  }
  if (!file_.valid()) return Fail(EEXIST);

  if (keepMode) {
    // Only what differs is changed: each change is a journalled write of the new inode,
    // and the new file mostly has the owner and mode of the old one already.
    struct stat made {};
    const bool known = ::fstat(file_.get(), &made) == 0;
    const bool ownerDiffers = !known || made.st_uid != existing.st_uid || made.st_gid != existing.st_gid;
    // The owner first: a change of owner may clear mode bits. Only a privileged user can
    // give a file away, so a refusal here is normal and harmless.
    if (ownerDiffers) {
      [[maybe_unused]] const int owned = ::fchown(file_.get(), existing.st_uid, existing.st_gid);
    }
    if ((ownerDiffers || (made.st_mode & 0777) != (existing.st_mode & 0777)) &&
        ::fchmod(file_.get(), existing.st_mode & 0777) != 0) {
      return Fail(errno);
    }
  }
}

ReplacementFile::~ReplacementFile() { Discard(); }

void ReplacementFile::Write(std::span<const uint8_t> bytes) {
  if (!ok()) return;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(file_.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(errno);
    if (n == 0) return Fail(ENOSPC);  // a regular file that takes nothing is full
    done += static_cast<size_t>(n);
  }
}

bool ReplacementFile::Commit() {
  // Within a batch a replacement is flushed and renamed with the batch's others.
  ReplacementBatch* batch = replacing_ ? ReplacementBatch::Current() : nullptr;
  if (ok() && replacing_ && batch == nullptr && ::fsync(file_.get()) != 0) Fail(errno);
  if (ok() && ::close(file_.release()) != 0) Fail(errno);
  if (ok() && batch != nullptr) {
    batch->Hold(temporary_, target_);
    temporary_.clear();
    committed_ = true;
    return true;
  }
  if (ok() && ::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
  if (!ok()) {
    Discard();
    return false;
  }
  committed_ = true;
  return true;
}

void ReplacementFile::Fail(int error) {
  if (failure_.empty()) outOfSpace_ = IsOutOfSpace(error);
  Fail(SystemErrorText(error));
}

void ReplacementFile::Fail(std::string why) {
  if (failure_.empty()) failure_ = why.empty() ? "unknown error" : std::move(why);
}

void ReplacementFile::Discard() {
  file_.close();
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace glyph
