// LoadImageA for bitmaps: from a module's RT_BITMAP resource or from a .bmp / .dib file.
// Both paths end in the pure decoders and then in the handle table.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "formats/bytes/limits.h"
#include "formats/images/dib_decoder.h"
#include "win32/images/image_handles.h"
#include "win32/modules/module_loader.h"

namespace glyph {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The whole of a regular file, or nothing when it cannot be read or is larger than the
// buffer limit (no bitmap within the limits needs a larger file).
std::optional<std::vector<uint8_t>> readBoundedFile(const std::string& path) {
  // O_NONBLOCK: a fifo put where a bitmap was expected must not keep us waiting for a writer.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
      static_cast<uint64_t>(info.st_size) > limits::kMaxBufferBytes) {
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
  size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;  // the file shrank while we read it: decode what is there
    filled += static_cast<size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

Result<HBITMAP> handleFor(Result<Dib> decoded) {
  if (!decoded) return decoded.error();
  const HBITMAP handle = CreateBitmapHandle(std::move(decoded).value());
  if (handle == 0) return Error{ErrorCode::OverLimit, "no bitmap handle is left"};
  return handle;
}

HBITMAP handleOrZero(const Result<HBITMAP>& made) { return made ? *made : 0; }

HBITMAP loadFromModule(HMODULE module, const ResourceName& name) {
  HRSRC found = FindResourceA(module, name, RT_BITMAP);
  if (found == nullptr) return 0;
  HGLOBAL loaded = LoadResource(module, found);
  if (loaded == nullptr) return 0;
  const ByteView bytes = LockResource(loaded);
  if (bytes.empty()) return 0;
  return handleOrZero(BitmapFromPackedDib(bytes));
}

HBITMAP loadFromFile(const ResourceName& name) {
  if (name.isNumber() || name.text().empty()) return 0;
  auto bytes = readBoundedFile(name.text());
  if (!bytes) return 0;
  return handleOrZero(BitmapFromFileBytes(ByteView(bytes->data(), bytes->size())));
}

}  // namespace

Result<HBITMAP> BitmapFromPackedDib(ByteView packed) { return handleFor(decodePackedDib(packed)); }

Result<HBITMAP> BitmapFromFileBytes(ByteView file) { return handleFor(decodeBitmapFile(file)); }

HBITMAP LoadImageA(HMODULE module, const ResourceName& name, uint32_t type, int32_t width,
                   int32_t height, uint32_t flags) {
  // Only the picture's own size is supported: a requested size would mean scaling.
  if (type != IMAGE_BITMAP || width != 0 || height != 0) return 0;
  if (flags == LR_LOADFROMFILE) return module == nullptr ? loadFromFile(name) : 0;
  if (flags == 0 && module != nullptr) return loadFromModule(module, name);
  return 0;
}

}  // namespace glyph
