/*
 * Keeps one entry per file in the order added and reports from the front while results are known.
 * With A written, B held and C written, A is reported at once and C waits behind B until Finish.
 */
#include "document/save_reports.h"

#include <utility>

namespace glyph {

void SaveReports::Add(const std::string& path, const WriteResult& result) {
  // A held count above the recorded one means that this write put its file into the batch.
  if (result.ok && batch_.held() > heldEntries_.size()) {
    heldEntries_.push_back(entries_.size());
    entries_.push_back(Entry{path, std::nullopt});
  } else {
    entries_.push_back(Entry{path, result});
  }
  ReportReady();
}

void SaveReports::Finish() {
  batch_.Commit([&](size_t index, const std::string& failure) {
    // The batch's index counts held files only; heldEntries_ turns it into a position among all
    // entries.
    entries_[heldEntries_[index]].result = failure.empty() ? WriteResult::Success()
                                                           : WriteResult::Failure(failure);
    ReportReady();
  });
  ReportReady();
}

void SaveReports::ReportReady() {
  while (nextReport_ < entries_.size() && entries_[nextReport_].result) {
    Entry& entry = entries_[nextReport_++];
    report_(entry.path, *entry.result);
    entry.path = std::string();  // reported: only the order is still needed
  }
}

}  // namespace glyph
