#pragma once
// A regular file mapped read-only into memory for as long as the object lives.
#include <string>

#include "formats/bytes/byte_view.h"

namespace glyph {

class MappedFile {
 public:
  // Refuses what is not a regular file (folders, devices, pipes) and empty files.
  static Result<MappedFile> open(const std::string& path);

  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  ByteView bytes() const { return ByteView(data_, size_); }

 private:
  MappedFile(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  void release();
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace glyph
