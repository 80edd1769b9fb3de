#pragma once
// The files of one batch save command, reported in order, each once it is in place. A file
// that replaces another is held by the command's ReplacementBatch until Finish flushes and
// renames them all; the files after it wait with their reports, so that the tally and the
// user see every file in the order written, as when each was renamed at once.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "win32/files/replacement_batch.h"
#include "writers/write_result.h"

namespace glyph {

class SaveReports {
 public:
  using Report = std::function<void(const std::string& path, const WriteResult& result)>;
  explicit SaveReports(Report report) : report_(std::move(report)) {}

  // After each writer: its result, which is final unless the batch took the file.
  void Add(const std::string& path, const WriteResult& result);
  // Flushes and renames the held files and reports every file still waiting.
  void Finish();

 private:
  struct Entry {
    std::string path;
    std::optional<WriteResult> result;  // nullopt while held by the batch
  };
  void ReportReady();

  ReplacementBatch batch_;
  Report report_;
  std::vector<Entry> entries_;
  std::vector<size_t> heldEntries_;  // the entry of each file the batch holds, in its order
  size_t nextReport_ = 0;
};

}  // namespace glyph
