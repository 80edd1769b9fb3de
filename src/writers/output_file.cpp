/*
 * Writes blocks through a handle opened in the constructor and remembers a failure until Finish
 * reports it. A handle_ of 0 means that nothing is open, so the destructor removes the file only
 * when Finish has not already closed it.
 */
#include "writers/output_file.h"

#include <unistd.h>

#include "win32/files/file_handles.h"

namespace glyph {

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  const HANDLE32 handle =
      CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, 0);
  handle_ = handle == INVALID_HANDLE_VALUE ? 0 : handle;
}

OutputFile::~OutputFile() {
  if (handle_ != 0) Abandon();
}

void OutputFile::Write(std::span<const uint8_t> bytes) {
  if (handle_ == 0 || failed_) {
    // After one failure later blocks are dropped, so nothing is written past a gap.
    failed_ = true;
    return;
  }
  uint32_t written = 0;
  // A short write counts as a failure even when the call itself succeeds.
  if (!WriteFile(handle_, bytes, &written) || written != bytes.size()) failed_ = true;
}

bool OutputFile::Finish() {
  if (handle_ == 0) return false;
  if (failed_) {
    Abandon();
    return false;
  }
  const bool closed = CloseHandle(handle_);
  handle_ = 0;
  // A failed close also removes the file, as its contents cannot be relied on.
  if (!closed) ::unlink(path_.c_str());
  return closed;
}

void OutputFile::Abandon() {
  // Removed while still held, so that no one opens the broken file in between.
  ::unlink(path_.c_str());
  CloseHandle(handle_);
  handle_ = 0;
}

}  // namespace glyph
