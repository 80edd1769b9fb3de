// Finding a module by path on a file system whose names are case-sensitive.
#include <gtest/gtest.h>

#include <filesystem>

#include "win32/modules/module_path.h"
#include "win32/win_types.h"
#include "support/module_fixture.h"
#include "support/pe_builder.h"
#include "support/temp_dir.h"

namespace glyph::test {
namespace {

// Small PE modules, each holding one bitmap whose number marks the file, are written to a
// temporary folder and then asked for by differently spelled paths. Loading one and looking for
// its number shows which file the path led to; where only the lookup matters, the resolved path is
// checked without loading. The last test does the same for the resource file that belongs to a
// module.
std::vector<unsigned char> moduleBytes(uint16_t marker) {
  return buildPe({{RT_BITMAP, marker, 0, std::vector<uint8_t>{1, 2, 3, 4}}});
}

// Which module was loaded: each file carries a bitmap with its own number.
bool hasMarker(HMODULE module, uint16_t marker) {
  return FindResourceA(module, ResourceName::Number(marker), RT_BITMAP) != nullptr;
}

using ModulePathTest = ModuleTest;

TEST_F(ModulePathTest, ExactPathThenTheOneCaseVariantInTheSameFolder) {
  TempDir dir;
  dir.write("shell32.dll", moduleBytes(1));
  {
    ModuleHandle exact(LoadLibraryA(dir.file("shell32.dll")));
    ASSERT_TRUE(exact);
    EXPECT_TRUE(hasMarker(exact.get(), 1));
  }
  // Only shell32.dll is on disk, so each of these spellings has a single candidate and must lead
  // to it.
  for (const char* asked : {"SHELL32.dll", "Shell32.DLL", "SHELL32.DLL"}) {
    ModuleHandle variant(LoadLibraryA(dir.file(asked)));
    ASSERT_TRUE(variant) << asked;
    EXPECT_TRUE(hasMarker(variant.get(), 1));
  }
  // Ignoring case doesn't loosen the rest: a name one letter short or with another digit finds
  // nothing.
  EXPECT_EQ(LoadLibraryA(dir.file("shell32.dl")), nullptr);
  EXPECT_EQ(LoadLibraryA(dir.file("shell33.dll")), nullptr);
}

TEST_F(ModulePathTest, SeveralCaseVariantsAreAmbiguousUnlessOneMatchesExactly) {
  TempDir dir;
  dir.write("lib.dll", moduleBytes(1));
  // This needs a case-sensitive file system; elsewhere the second write would replace the first
  // and leave nothing ambiguous.
  dir.write("LIB.DLL", moduleBytes(2));
  EXPECT_EQ(resolveModulePath(dir.file("Lib.dll")), std::nullopt);
  EXPECT_EQ(LoadLibraryA(dir.file("Lib.dll")), nullptr);
  // Number 2 proves that the exact spelling won, as lib.dll carries 1.
  ModuleHandle exact(LoadLibraryA(dir.file("LIB.DLL")));
  ASSERT_TRUE(exact);
  EXPECT_TRUE(hasMarker(exact.get(), 2));
}

TEST_F(ModulePathTest, OnlyTheLastComponentIsMatchedWithoutRegardToCase) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "System32");
  dir.write("System32/shell32.dll", moduleBytes(1));
  EXPECT_NE(resolveModulePath(dir.file("System32/SHELL32.DLL")), std::nullopt);
  // The file name is exact here, but the folder is spelled system32 and exists only as System32.
  EXPECT_EQ(resolveModulePath(dir.file("system32/shell32.dll")), std::nullopt);
}

TEST_F(ModulePathTest, WhatIsNoModuleGivesNoHandle) {
  TempDir dir;
  dir.write("empty.dll", {});
  // It starts like a DOS program but ends after four bytes, long before the header offset at 0x3C.
  dir.write("text.dll", {'M', 'Z', 'h', 'i'});
  std::filesystem::create_directory(dir.path() / "folder.dll");
  for (const std::string& path :
       {dir.file("empty.dll"), dir.file("text.dll"), dir.file("folder.dll"), dir.file("missing.dll"),
        dir.file("nofolder/a.dll"), std::string(), std::string("/dev/null")}) {
    EXPECT_EQ(LoadLibraryA(path), nullptr) << path;
  }
}

}  // namespace
}  // namespace glyph::test

namespace glyph::test {
namespace {

// SystemResources/NAME.mun beside the module's folder, both names matched without regard to
// case; nothing when it is missing or is not a file.
TEST(SystemResourcesModule, FoundBesideTheModulesFolderWithoutRegardToCase) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("Windows/System32"));
  // A folder takes the name that imageres.dll's resource file would have, for the check near the
  // end.
  std::filesystem::create_directories(dir.file("Windows/SystemResources/imageres.dll.mun"));
  const std::string module = dir.write("Windows/System32/shell32.dll", moduleBytes(1));
  dir.write("Windows/System32/imageres.dll", moduleBytes(2));
  // SystemResources already exists at this point, so it is the missing file that gives nothing.
  EXPECT_EQ(systemResourcesModule(module), std::nullopt);
  const std::string mun = dir.write("Windows/SystemResources/SHELL32.DLL.MUN", moduleBytes(3));
  // The result has the spelling found on disk, SHELL32.DLL.MUN, though the module is shell32.dll.
  EXPECT_EQ(systemResourcesModule(module), mun);
  EXPECT_EQ(systemResourcesModule(dir.file("Windows/system32/SHELL32.dll")), std::nullopt)
      << "only the last name of the module's own path is matched without regard to case";
  EXPECT_EQ(systemResourcesModule(dir.file("Windows/System32/Shell32.DLL")),
            dir.file("Windows/SystemResources/SHELL32.DLL.MUN"))
      << "the name looked for is the module's own, as it stands in its folder";
  EXPECT_EQ(systemResourcesModule(dir.file("Windows/System32/imageres.dll")), std::nullopt) << "a folder";
  EXPECT_EQ(systemResourcesModule(dir.file("Windows/System32/missing.dll")), std::nullopt);
}

}  // namespace
}  // namespace glyph::test
