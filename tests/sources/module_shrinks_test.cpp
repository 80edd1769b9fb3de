// A module file that shrinks while it is loaded: what the module hands out was read before,
// so the extraction still gives every picture and nothing faults. Run in a child process, so
// that a fault (SIGBUS from a mapping that lost its file) fails the test instead of the run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "document/doc_fixtures.h"
#include "sources/module_bitmaps.h"
#include "sources/module_icons.h"
#include "support/module_builder.h"
#include "support/module_fixture.h"

namespace glyph::test {
namespace {

void ExtractAfterTruncation(const std::string& path, off_t keep) {
  HMODULE module = LoadLibraryA(path);
  if (module == nullptr) _exit(3);
  if (::truncate(path.c_str(), keep) != 0) _exit(4);
  ImageItemList icons, standard, bitmaps;
  LoadModuleIcons(module, icons, standard);
  LoadModuleBitmaps(module, bitmaps);
  FreeLibrary(module);
  // Everything the module held before it shrank: three icons and the bitmap.
  _exit(icons.Count() == 3 && bitmaps.Count() == 1 ? 0 : 5);
}

TEST(ModuleShrinks, AFileCutAfterLoadingGivesWhatItHeldAndNeverFaults) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempDir dir;
  ModuleBuilder builder;
  builder.iconFile(ResourceName::Number(1), IcoFileBytes({16, 32, 48}))
      .bitmapFile(ResourceName::Number(7), BmpFileBytes(64, 64));
  const std::string original = builder.build(dir, "m.dll");
  ASSERT_GT(std::filesystem::file_size(original), 8192u);
  for (const off_t keep : {off_t{4096}, off_t{512}, off_t{0}}) {
    const std::string path = dir.file("cut" + std::to_string(keep) + ".dll");
    std::filesystem::copy_file(original, path);
    EXPECT_EXIT(ExtractAfterTruncation(path, keep), testing::ExitedWithCode(0), "") << keep;
  }
}

}  // namespace
}  // namespace glyph::test
