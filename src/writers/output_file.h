#pragma once
// A file being written: created with CREATE_ALWAYS (an existing file is replaced whole),
// write access, shared with no one. A file that could not be written completely is removed
// rather than left behind half-written.
#include <cstdint>
#include <span>
#include <string>

#include "win32/win_types.h"

namespace glyph {

class OutputFile {
 public:
  explicit OutputFile(std::string path);
  ~OutputFile();  // a file never finished is removed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool created() const { return handle_ != 0; }
  // One block; a failure is remembered for Finish.
  void Write(std::span<const uint8_t> bytes);
  // Closes the file. True when every block was written whole; otherwise the file is removed.
  bool Finish();

 private:
  void Abandon();

  std::string path_;
  HANDLE32 handle_ = 0;
  bool failed_ = false;
};

}  // namespace glyph
