#pragma once
// Replacements held back until a whole save command has written its files. While a batch is
// current on a thread, a ReplacementFile there that replaces an existing file is closed
// complete but not flushed or renamed: the batch keeps its name (never an open descriptor,
// so thousands of files cost no more than their names). Commit then flushes them all at
// once (one file alone as a single save does), which costs the file system one journal
// commit instead of one per file, and renames each over its target in order. Every
// replaced file's new bytes are on disk before its rename, as for a single file; a process
// killed before Commit leaves only the hidden temporary files beside the targets, never a
// changed target.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace glyph {

class ReplacedFiles;

class ReplacementBatch {
 public:
  // Becomes the calling thread's current batch until destroyed.
  ReplacementBatch();
  // Removes the temporary files of replacements never committed.
  ~ReplacementBatch();
  ReplacementBatch(const ReplacementBatch&) = delete;
  ReplacementBatch& operator=(const ReplacementBatch&) = delete;

  // The batch current on the calling thread, or nullptr.
  static ReplacementBatch* Current();

  // Takes over a complete, closed temporary file that is to replace target.
  void Hold(const std::string& temporary, const std::string& target);
  // Replacements held so far, committed ones included.
  size_t held() const { return heldCount_; }

  // Flushes every held file, then renames each over its target in the order they were
  // held, then calls renamed(index, failure) for each in that order: failure is empty when
  // the target now holds the new bytes, else the system's reason. A file whose flush failed
  // is removed, not renamed, and its target keeps its old bytes; the others go on. The old
  // files that the renames replace are closed on the workers meanwhile.
  void Commit(const std::function<void(size_t index, const std::string& failure)>& renamed);

 private:
  // The reason each held file could not be flushed, or empty.
  std::vector<std::string> Flush() const;
  // Renames each held file whose failure is empty, noting the reason when that fails and
  // handing each old file it replaces to replaced; removes every file it does not rename.
  void RenameInOrder(std::vector<std::string>& failures, ReplacedFiles& replaced);

  struct Held {
    std::string temporary;
    std::string target;
  };
  std::vector<Held> pending_;
  size_t heldCount_ = 0;
  ReplacementBatch* outer_ = nullptr;
};

}  // namespace glyph
