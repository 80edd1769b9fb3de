#pragma once
// What one open may make the program hold, counted over every picture of every file it
// names: the decoded bytes of its pictures against a limit (by default a quarter of the
// machine's memory), and what had to be left out on the way, so that the load can say so.
// A picture that would pass the limit is skipped like a broken one; the rest still load.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/bytes/result.h"

namespace glyph {

// A quarter of the memory the process may have: the smallest of physical memory, its control
// group's limit and its address-space and data limits (see ProcessMemoryLimitBytes).
uint64_t DefaultPixelBudgetBytes();

class LoadBudget {
 public:
  explicit LoadBudget(uint64_t pixelBytes = DefaultPixelBudgetBytes()) : limit_(pixelBytes) {}

  // Takes what one picture will hold when it fits in what is left; otherwise counts the
  // picture as skipped and takes nothing.
  bool TakePixels(uint64_t bytes);
  // Gives back what TakePixels took for a picture whose decode then failed.
  void ReturnPixels(uint64_t bytes);
  // The file that the notes from now on are about; they name it first.
  void BeginFile(const std::string& path) { file_ = path; }
  // A picture or file that could not be made for want of memory.
  void NoteOutOfMemory(const std::string& what);
  // A source that stopped reading a file before its end, and why.
  void NoteStopped(const std::string& why);
  // A picture that the file names but that could not be made (broken data, no handle left),
  // and why; counted for the file of the last BeginFile.
  void NotePictureFailed(const Error& why);
  // False once the file of the last BeginFile has its first failed picture: later reasons are
  // only counted, so a caller need not word them.
  bool WantsFailureReason() const { return failed_.empty() || failed_.back().file != file_; }
  // The resources that a module's reader left out (count of them, the first reason), for the
  // file of the last BeginFile. Nothing for a count of 0.
  void NoteResourcesLeftOut(size_t count, const Error& first);

  uint64_t limit() const { return limit_; }
  uint64_t used() const { return used_; }
  uint64_t peak() const { return peak_; }
  int32_t skippedPictures() const { return skipped_; }
  // The reasons noted, the first few only.
  const std::vector<std::string>& notes() const { return notes_; }
  // Per file, in load order: how many of its pictures (or resources) could not be read, and
  // the first reason.
  struct FileProblems {
    std::string file;
    int32_t count = 0;
    Error first{};
  };
  using FailedPictures = FileProblems;
  const std::vector<FailedPictures>& failedPictures() const { return failed_; }
  const std::vector<FileProblems>& resourcesLeftOut() const { return resourcesLeftOut_; }
  // All the notes, kept or not.
  size_t noteCount() const { return noteCount_; }
  bool LeftSomethingOut() const {
    return skipped_ > 0 || noteCount_ > 0 || !failed_.empty() || !resourcesLeftOut_.empty();
  }

 private:
  void Note(const std::string& text);

  uint64_t limit_;
  uint64_t used_ = 0;
  uint64_t peak_ = 0;
  int32_t skipped_ = 0;
  std::vector<std::string> notes_;
  std::vector<FailedPictures> failed_;
  std::vector<FileProblems> resourcesLeftOut_;
  size_t noteCount_ = 0;
  std::string file_;
};

}  // namespace glyph
