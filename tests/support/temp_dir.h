#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it.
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

std::vector<unsigned char> readFile(const std::string& path);

// The shared test corpus (read-only) and the project's own source folder.
std::filesystem::path sharedCorpus();
std::filesystem::path sourceDir();
std::filesystem::path binaryDir();

}  // namespace glyph::test
