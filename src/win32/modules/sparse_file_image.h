#pragma once
// A file's bytes at their own offsets in one private anonymous mapping of the file's size, of
// which only the ranges asked for are read (with pread). Pages never read are never touched,
// so a module's appended data or code costs address space, not memory or reading time. The
// bytes read are the program's own: a file that shrinks or changes afterwards cannot reach
// them, and one that shrinks while it is read is an error, never a signal.
#include <cstdint>
#include <map>
#include <string>

#include "formats/bytes/byte_view.h"
#include "formats/bytes/result.h"
#include "win32/files/posix_file.h"

namespace glyph {

class SparseFileImage {
 public:
  // The regular file at path, its size taken once; nothing of it read yet. Refused, with the
  // reason, when it cannot be opened, is empty, or its size cannot be mapped.
  static Result<SparseFileImage> open(const std::string& path);

  SparseFileImage() = default;
  ~SparseFileImage();
  SparseFileImage(SparseFileImage&& other) noexcept;
  SparseFileImage& operator=(SparseFileImage&& other) noexcept;
  SparseFileImage(const SparseFileImage&) = delete;
  SparseFileImage& operator=(const SparseFileImage&) = delete;

  // The whole file's extent. Only the ranges read hold the file's bytes; the rest are zeros.
  ByteView view() const { return ByteView(base_, size_); }
  uint64_t size() const { return size_; }

  // Reads [offset, offset + size), cut to the file, skipping what was read before, so that
  // overlapping requests never read a byte twice.
  Status read(uint64_t offset, uint64_t size);
  // The same for a part of view().
  Status read(ByteView part);
  // No further reads: the file is closed.
  void close() { file_.close(); }

  // How many bytes were read from the file so far.
  uint64_t bytesRead() const { return bytesRead_; }

 private:
  Status readGap(uint64_t from, uint64_t to);
  // Reads [from, to) of the file into the image; no bookkeeping.
  Status readRange(uint64_t from, uint64_t to) const;

  PosixFile file_;
  uint8_t* base_ = nullptr;
  uint64_t size_ = 0;
  std::map<uint64_t, uint64_t> filled_;  // start -> end of the ranges read, apart and not touching
  uint64_t bytesRead_ = 0;
};

}  // namespace glyph
