#pragma once
// The recent-file list: the most recently opened files, newest first, kept in the per-user
// settings so that it survives between runs.
#include <string>
#include <vector>

class QSettings;

namespace glyph {

class RecentFileList {
 public:
  // Stored as entryFormat with the 1-based number ("File1", ...) under section.
  RecentFileList(std::string section, std::string entryPrefix, int size);

  // Puts path at the head; a path already in the list moves there, the oldest drops out.
  void Add(const std::string& path);
  void Remove(int index);
  int Count() const { return static_cast<int>(files_.size()); }
  int Size() const { return size_; }
  const std::string& operator[](int index) const { return files_.at(static_cast<size_t>(index)); }

  // What the File menu shows for entry index: "&1 " and the path, shortened in the middle
  // when long, with '&' doubled so that it is shown and not taken as a mnemonic.
  std::string MenuText(int index) const;

  void ReadList(QSettings& settings);
  void WriteList(QSettings& settings) const;

 private:
  std::string section_;
  std::string entryPrefix_;
  int size_;
  std::vector<std::string> files_;
};

}  // namespace glyph
