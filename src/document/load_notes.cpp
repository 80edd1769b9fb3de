/*
 * Turns what a LoadBudget recorded into the arguments of the message after a load. For a file that
 * gave no picture it also picks one reason: the reader's own if there is one, else the budget's
 * records of that file, else a fixed text by file kind.
 */
#include "document/load_notes.h"

#include "document/message_wording.h"

namespace glyph {
namespace {

std::vector<FileProblems> Copied(const std::vector<LoadBudget::FileProblems>& files) {
  std::vector<FileProblems> copies;
  copies.reserve(files.size());
  for (const LoadBudget::FileProblems& file : files) {
    copies.push_back(FileProblems{file.file, file.count, file.first});
  }
  return copies;
}

}  // namespace

msg::PicturesLeftOut LeftOutOf(const LoadBudget& budget) {
  msg::PicturesLeftOut leftOut;
  leftOut.overLimit = budget.skippedPictures();
  leftOut.limitBytes = budget.limit();
  leftOut.notes = budget.notes();
  leftOut.noteCount = budget.noteCount();
  leftOut.resourcesLeftOut = Copied(budget.resourcesLeftOut());
  leftOut.picturesFailed = Copied(budget.failedPictures());
  return leftOut;
}

std::string NothingLoadedReason(const LoadBudget& budget, const std::string& path, FileKind kind,
                                const std::string& readerReason, int32_t skipped) {
  if (!readerReason.empty()) return readerReason;
  std::string reason = OwnProblems(LeftOutOf(budget), path);
  if (skipped > 0) {
    // A summary holding only this file's skipped count and the limit yields just the sentence on
    // the limit; the budget's own total may include other files.
    msg::PicturesLeftOut overLimit;
    overLimit.overLimit = skipped;
    overLimit.limitBytes = budget.limit();
    reason += (reason.empty() ? "" : "; ") + LeftOutSummary(overLimit);
  }
  if (!reason.empty()) return reason;
  return kind == FileKind::Module ? "no icons or bitmaps" : "no picture could be read";
}

}  // namespace glyph
