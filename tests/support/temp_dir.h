#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace glyph::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // Writes bytes to name inside the folder and returns the full path.
  std::string write(const std::string& name, const std::vector<unsigned char>& bytes) const;

 private:
  std::filesystem::path path_;
};

// The whole file; a file that cannot be read is a test failure (and an empty vector).
std::vector<unsigned char> readFile(const std::string& path);

// The outside test corpus (read-only, GLYPHCRATE_CORPUS_DIR), and the project's own folders.
std::filesystem::path sharedCorpus();
bool corpusPresent();
std::filesystem::path sourceDir();
std::filesystem::path binaryDir();

}  // namespace glyph::test

// Skips the running test when the outside corpus is missing, naming the folder.
#define GLYPHCRATE_NEEDS_CORPUS()                                                   \
  if (!::glyph::test::corpusPresent())                                              \
  GTEST_SKIP() << "test corpus missing: " << ::glyph::test::sharedCorpus().string() \
               << " (configure with -DGLYPHCRATE_CORPUS_DIR=...)"
