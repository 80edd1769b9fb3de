#include "document/load_notes.h"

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

}  // namespace glyph
