/*
 * Gives tests a private folder that lives as long as its TempDir object, and finds and reads
 * fixture files. The constructor makes the folder, write fills it and the destructor deletes it,
 * so paths handed out are good only while the object lives.
 */
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace glyph::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "glyphcrate-test-XXXXXX").string();
  // mkdtemp overwrites the X characters in place, so the string must be writable and holds the
  // real name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code, a failed removal is not thrown out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string& name, const std::vector<unsigned char>& bytes) const {
  const std::string full = file(name);
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return full;
}

std::vector<unsigned char> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read the fixture " << path;
    return {};
  }
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

std::filesystem::path sharedCorpus() { return GLYPHCRATE_CORPUS_DIR; }
bool corpusPresent() { return std::filesystem::is_directory(sharedCorpus()); }
std::filesystem::path sourceDir() { return GLYPHCRATE_SOURCE_DIR; }
std::filesystem::path binaryDir() { return GLYPHCRATE_BINARY_DIR; }

}  // namespace glyph::test
