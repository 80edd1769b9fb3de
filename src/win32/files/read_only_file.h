#pragma once
// The application framework's file class in read-only mode, as the picture readers use it:
// open, read, seek from the start, size, close. A file that cannot be opened raises
// FileOpenError with the path.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "win32/files/file_error.h"
#include "win32/files/posix_file.h"

namespace glyph {

class ReadOnlyFile {
 public:
  // Opens path for reading. Throws FileOpenError when it does not exist, cannot be read,
  // is not a regular file, or is held by a writer that shares it with no one.
  explicit ReadOnlyFile(const std::string& path);

  // Reads up to buffer.size() bytes at the current position; the number actually read
  // (fewer at the end of the file, 0 once closed).
  size_t Read(std::span<uint8_t> buffer);
  // Reads up to buffer.size() bytes from offset, leaving the position as it was; the number
  // actually read (fewer at the end of the file, 0 once closed or beyond the system's reach).
  size_t ReadAt(uint64_t offset, std::span<uint8_t> buffer);
  // Moves to offset from the file's start. False when closed or offset is beyond the
  // reach of the system.
  bool Seek(uint64_t offset);
  // The file's length in bytes when it was opened.
  uint64_t Size() const { return size_; }
  void Close() { file_.close(); }

 private:
  PosixFile file_;
  uint64_t size_ = 0;
};

}  // namespace glyph
