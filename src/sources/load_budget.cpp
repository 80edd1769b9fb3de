#include "sources/load_budget.h"

#include "base/memory_limits.h"


#include <algorithm>
#include <cstdint>

namespace glyph {
namespace {

constexpr size_t kKeptNotes = 4;
constexpr uint64_t kMiB = 1024 * 1024;

// Without an answer from the system, 1 GiB.
constexpr uint64_t kFallbackBytes = 1024 * kMiB;

}  // namespace

uint64_t DefaultPixelBudgetBytes() {
  // Asked once: every source that is given no budget makes one of its own.
  static const uint64_t bytes = [] {
    // What the process may really have: the machine's memory, its control group's or its
    // own limits, whichever is smallest.
    const std::optional<uint64_t> limit = ProcessMemoryLimitBytes();
    return limit ? *limit / 4 : kFallbackBytes;
  }();
  return bytes;
}

bool LoadBudget::TakePixels(uint64_t bytes) {
  if (bytes > limit_ - used_) {
    ++skipped_;
    return false;
  }
  used_ += bytes;
  peak_ = std::max(peak_, used_);
  return true;
}

void LoadBudget::ReturnPixels(uint64_t bytes) { used_ -= std::min(bytes, used_); }

void LoadBudget::NoteOutOfMemory(const std::string& what) { Note(what + ": out of memory"); }

void LoadBudget::NoteStopped(const std::string& why) { Note(why); }

void LoadBudget::NotePictureFailed(const Error& why) {
  if (failed_.empty() || failed_.back().file != file_) failed_.push_back(FailedPictures{file_, 0, why});
  ++failed_.back().count;
}

void LoadBudget::NoteResourcesLeftOut(size_t count, const Error& first) {
  if (count == 0) return;
  const auto counted = static_cast<int32_t>(std::min<size_t>(count, INT32_MAX));
  resourcesLeftOut_.push_back(FileProblems{file_, counted, first});
}

void LoadBudget::Note(const std::string& text) {
  ++noteCount_;
  if (notes_.size() < kKeptNotes) notes_.push_back(file_.empty() ? text : file_ + ": " + text);
}

}  // namespace glyph
