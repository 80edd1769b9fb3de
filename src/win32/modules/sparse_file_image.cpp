#include "win32/modules/sparse_file_image.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "base/worker_pool.h"
#include "formats/bytes/checked_alloc.h"

namespace glyph {
namespace {

// Gaps of this many pieces or more are read side by side, a piece at a time.
constexpr uint64_t kPieceBytes = uint64_t{1} << 20;
constexpr uint64_t kPiecesSideBySide = 4;

}  // namespace

Result<SparseFileImage> SparseFileImage::open(const std::string& path) {
  uint64_t size = 0;
  PosixFile file(openRegularFile(path.c_str(), O_RDONLY, &size));
  if (!file.valid()) return Error{ErrorCode::Io, describeErrno(errno)};
  if (size == 0) return Error{ErrorCode::Truncated, "empty file"};
  if (size > std::numeric_limits<size_t>::max()) return outOfMemoryFor(size);
  // Reserved, not committed: only the pages a read writes ever take memory.
  void* base = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (base == MAP_FAILED) return outOfMemoryFor(size);
  SparseFileImage image;
  image.file_ = std::move(file);
  image.base_ = static_cast<uint8_t*>(base);
  image.size_ = size;
  return image;
}

SparseFileImage::~SparseFileImage() {
  if (base_ != nullptr) ::munmap(base_, static_cast<size_t>(size_));
}

SparseFileImage::SparseFileImage(SparseFileImage&& other) noexcept
    : file_(std::move(other.file_)),
      base_(std::exchange(other.base_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      filled_(std::move(other.filled_)),
      bytesRead_(std::exchange(other.bytesRead_, 0)) {}

SparseFileImage& SparseFileImage::operator=(SparseFileImage&& other) noexcept {
  if (this != &other) {
    if (base_ != nullptr) ::munmap(base_, static_cast<size_t>(size_));
    file_ = std::move(other.file_);
    base_ = std::exchange(other.base_, nullptr);
    size_ = std::exchange(other.size_, 0);
    filled_ = std::move(other.filled_);
    bytesRead_ = std::exchange(other.bytesRead_, 0);
  }
  return *this;
}

Status SparseFileImage::readRange(uint64_t from, uint64_t to) const {
  while (from < to) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(to - from, uint64_t{1} << 30));
    const ssize_t n = ::pread(file_.get(), base_ + from, want, static_cast<off_t>(from));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Error{ErrorCode::Io, describeErrno(errno)};
    if (n == 0) return Error{ErrorCode::Truncated, "the file shrank while it was read"};
    from += static_cast<uint64_t>(n);
  }
  return Ok();
}

Status SparseFileImage::readGap(uint64_t from, uint64_t to) {
  if (!file_.valid()) return Error{ErrorCode::Io, "the file was closed before it was read"};
  // A large gap (a big module's resource section) is read in pieces side by side: most of
  // the time of a read into fresh memory is the kernel finding and clearing its pages,
  // which threads do at once.
  const uint64_t pieces = (to - from + kPieceBytes - 1) / kPieceBytes;
  if (pieces < kPiecesSideBySide) {
    if (auto read = readRange(from, to); !read) return read;
  } else {
    std::vector<std::optional<Error>> failed(pieces);
    parallelFor(failed.size(), [&](size_t piece) {
      const uint64_t start = from + piece * kPieceBytes;
      auto read = readRange(start, std::min(to, start + kPieceBytes));
      if (!read) failed[piece] = read.error();
    });
    // The first piece in file order that failed, as one read from the start would fail.
    for (std::optional<Error>& error : failed) {
      if (error) return std::move(*error);
    }
  }
  bytesRead_ += to - from;
  return Ok();
}

Status SparseFileImage::read(uint64_t offset, uint64_t size) {
  if (offset >= size_ || size == 0) return Ok();
  const uint64_t end = offset + std::min(size, size_ - offset);
  // The first range read that reaches offset (or touches it), then every one that starts
  // before end: the gaps between them are read, and all of them merge into one.
  auto it = filled_.upper_bound(offset);
  if (it != filled_.begin() && std::prev(it)->second >= offset) --it;
  uint64_t at = offset;
  uint64_t mergedStart = offset;
  uint64_t mergedEnd = end;
  while (it != filled_.end() && it->first <= end) {
    if (it->first > at) {
      if (auto gap = readGap(at, it->first); !gap) return gap;
    }
    at = std::max(at, it->second);
    mergedStart = std::min(mergedStart, it->first);
    mergedEnd = std::max(mergedEnd, it->second);
    it = filled_.erase(it);
  }
  if (at < end) {
    if (auto gap = readGap(at, end); !gap) return gap;
  }
  filled_.emplace(mergedStart, mergedEnd);
  return Ok();
}

Status SparseFileImage::read(ByteView part) {
  if (part.empty()) return Ok();
  // Compared as addresses: a view from elsewhere is a caller's mistake, and reads nothing.
  const auto at = reinterpret_cast<uintptr_t>(part.data());
  const auto base = reinterpret_cast<uintptr_t>(base_);
  if (at < base || at - base > size_) return Error{ErrorCode::OutOfRange, "bytes outside the file"};
  return read(at - base, part.size());
}

}  // namespace glyph
