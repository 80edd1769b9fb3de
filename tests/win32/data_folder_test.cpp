// The data folder follows the program: share/glyphcrate of the tree the program lies in,
// wherever that tree is, and the build's data folder for a program run from its build tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"
#include "win32/files/data_folder.h"

namespace glyph {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

TEST(DataFolder, AnInstalledTreeUsesItsOwnShareFolderWhereverItWasMoved) {
  const TempDir tree;
  fs::create_directories(tree.path() / "bin");
  fs::create_directories(tree.path() / "share" / "glyphcrate");
  const std::string program = (tree.path() / "bin" / "glyphcrate").string();
  EXPECT_EQ(DataFolderFor(program, "/build/data"),
            (tree.path() / "bin" / ".." / "share" / "glyphcrate").string());

  // Moved elsewhere, the tree still finds its own folder.
  const TempDir elsewhere;
  fs::rename(tree.path() / "bin", elsewhere.path() / "bin");
  fs::rename(tree.path() / "share", elsewhere.path() / "share");
  EXPECT_EQ(DataFolderFor((elsewhere.path() / "bin" / "glyphcrate").string(), "/build/data"),
            (elsewhere.path() / "bin" / ".." / "share" / "glyphcrate").string());
}

TEST(DataFolder, WithoutAShareFolderTheBuildsDataFolderIsUsed) {
  const TempDir build;
  const std::string program = (build.path() / "glyphcrate").string();
  EXPECT_EQ(DataFolderFor(program, "/build/data/"), "/build/data");
  EXPECT_EQ(DataFolderFor("", "/build/data"), "/build/data");
  // A file named like the folder is not a folder.
  fs::create_directories(build.path() / "bin");
  fs::create_directories(build.path() / "share");
  std::ofstream(build.path() / "share" / "glyphcrate") << "not a folder";
  EXPECT_EQ(DataFolderFor((build.path() / "bin" / "glyphcrate").string(), "/build/data"), "/build/data");
}

TEST(DataFolder, TheTestsRunFromTheBuildTreeAndSoUseItsDataFolder) {
  EXPECT_EQ(ProgramDataFolder(), GLYPHCRATE_DATA_DIR);
}

}  // namespace
}  // namespace glyph
