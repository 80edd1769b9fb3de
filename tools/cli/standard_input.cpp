/*
 * Copies standard input into a fresh private folder and returns an object that owns the copy. One
 * block is read before any file exists, because its content picks the file's name; writes and
 * reads then alternate until a short block shows the end. Once the object exists, its destructor
 * cleans up after every early return, while failures before that remove the folder by hand.
 */
#include "standard_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "formats/file_content_kind.h"
#include "win32/files/posix_file.h"
#include "win32/files/system_error_text.h"

namespace glyph::cli {
namespace {

constexpr size_t kBlockBytes = 1 << 16;

const char* NameFor(ContentKind kind) {
  switch (kind) {
    case ContentKind::IconFile:
      return "stdin.ico";
    case ContentKind::CursorFile:
      return "stdin.cur";
    case ContentKind::AnimatedCursorFile:
      return "stdin.ani";
    case ContentKind::PngFile:
      return "stdin.png";
    case ContentKind::BitmapFile:
      return "stdin.bmp";
    case ContentKind::Module:
      break;
  }
  return "stdin";
}

// Reads up to buffer's size, stopping early only at the end of the input. -1 on an error.
ssize_t ReadBlock(int fd, std::vector<uint8_t>& buffer) {
  // A pipe may hand over fewer bytes than asked, so reads repeat until the buffer is full; Make
  // relies on a short block meaning the end of the input.
  size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t n = ::read(fd, buffer.data() + done, buffer.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

Error Refusal(const std::string& what, int error) {
  return Error{ErrorCode::Io, what + ": " + SystemErrorText(error)};
}

}  // namespace

Result<StandardInputCopy> StandardInputCopy::Make() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                        "/glyphcrate-stdin-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) return Refusal("cannot make a folder for standard input", errno);
  std::string folder = pattern + '/';

  // The first block tells the kind, and so the name, before anything is written.
  std::vector<uint8_t> block(kBlockBytes);
  ssize_t got = ReadBlock(STDIN_FILENO, block);
  if (got < 0) {
    // Saved first, because rmdir may overwrite errno.
    const int error = errno;
    ::rmdir(pattern.c_str());
    return Refusal("cannot read standard input", error);
  }
  const char* name = NameFor(KindOfContent(ByteView(block.data(), static_cast<size_t>(got))));
  StandardInputCopy copy(std::move(folder), name);  // removes what is made from here on

  const std::string path = copy.folder_ + copy.name_;
  PosixFile file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!file.valid()) return Refusal("cannot copy standard input", errno);
  // Empty input skips the loop and leaves an empty file.
  while (got > 0) {
    const auto bytes = std::span<const uint8_t>(block.data(), static_cast<size_t>(got));
    if (writeAll(file.get(), bytes) != bytes.size())
      return Refusal("cannot copy standard input", errno != 0 ? errno : ENOSPC);
    // With 70000 bytes the second block holds 4464 and ends the loop; after exactly 65536, the
    // next read returns 0 and ends it.
    if (static_cast<size_t>(got) < block.size()) break;  // the input has ended
    got = ReadBlock(STDIN_FILENO, block);
    if (got < 0) return Refusal("cannot read standard input", errno);
  }
  // Closed by hand because close can still report a failed write.
  if (::close(file.release()) != 0) return Refusal("cannot copy standard input", errno);
  return copy;
}

StandardInputCopy::StandardInputCopy(StandardInputCopy&& other) noexcept
    : folder_(std::move(other.folder_)), name_(std::move(other.name_)) {
  // A moved-from string need not be empty, and the destructor takes an empty folder name to mean
  // that it owns nothing.
  other.folder_.clear();
}

StandardInputCopy::~StandardInputCopy() {
  if (folder_.empty()) return;
  ::unlink((folder_ + name_).c_str());
  ::rmdir(folder_.c_str());
}

}  // namespace glyph::cli
