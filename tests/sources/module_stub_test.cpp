// Real modules: the installer stubs of nsis-common, 32- and 64-bit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "win32/images/image_handles.h"
#include "sources/module_bitmaps.h"
#include "sources/module_fixtures.h"
#include "sources/module_icons.h"
#include "support/module_fixture.h"
#include "support/temp_dir.h"

namespace glyph {
namespace {

const std::filesystem::path kStubs = "/usr/share/nsis/Stubs";

bool isPeFile(const std::filesystem::path& path) {
  const std::vector<unsigned char> bytes = test::readFile(path.string());
  return bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z';
}

size_t resourceCount(HMODULE module, uint16_t type) { return test::namesOf(module, type).size(); }

using StubTest = test::ModuleTest;

// Every stub loads and gives up its icon and bitmap; the counts match what its resource
// directory holds, and each handle has the size and depth its item records.
TEST_F(StubTest, EveryStubGivesItsIconsAndBitmaps) {
  ASSERT_TRUE(std::filesystem::is_directory(kStubs)) << "nsis-common is missing: run tools/setup.sh";
  int modules = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kStubs)) {
    if (!entry.is_regular_file() || !isPeFile(entry.path())) continue;
    SCOPED_TRACE(entry.path().string());
    const test::ModuleHandle module(LoadLibraryA(entry.path().string()));
    ASSERT_TRUE(module);
    ++modules;

    ImageItemList icons, standardIcons, bitmaps;
    EXPECT_TRUE(LoadModuleIcons(module.get(), icons, standardIcons));
    EXPECT_TRUE(LoadModuleBitmaps(module.get(), bitmaps));
    EXPECT_GE(icons.Count(), 1);
    EXPECT_EQ(static_cast<size_t>(icons.Count()), resourceCount(module.get(), RT_ICON));
    EXPECT_EQ(static_cast<size_t>(bitmaps.Count()), resourceCount(module.get(), RT_BITMAP));
    // One group, holding the 32x32 16-colour icon, which is also its standard icon.
    ASSERT_EQ(resourceCount(module.get(), RT_GROUP_ICON), 1u);
    ASSERT_EQ(standardIcons.Count(), 1);
    EXPECT_EQ(standardIcons.At(0).handle, icons.At(0).handle);
    EXPECT_EQ(icons.At(0).groupIndex, 0);
    for (const ImageItem& item : icons) {
      const IconImage* icon = FindIcon(item.handle);
      ASSERT_NE(icon, nullptr);
      EXPECT_EQ(icon->mask.width, item.width);
      ASSERT_TRUE(icon->color.has_value());
      EXPECT_EQ(icon->color->height, item.height);
    }
    for (const ImageItem& item : bitmaps) {
      const Dib* bitmap = FindBitmap(item.handle);
      ASSERT_NE(bitmap, nullptr);
      EXPECT_EQ(bitmap->width, item.width);
      EXPECT_EQ(bitmap->height, item.height);
      EXPECT_EQ(bitmap->bitCount, item.bitCount);
    }
    EXPECT_EQ(test::ReleaseAll(icons, bitmaps), 0);
  }
  EXPECT_GE(modules, 12);  // 32- and 64-bit stubs of three compressors, solid and not
}

TEST_F(StubTest, TheUninstallerIconIsNoModule) {
  const std::filesystem::path icon = kStubs / "uninst";
  if (!std::filesystem::exists(icon)) GTEST_SKIP() << "no uninstaller icon in this nsis-common";
  EXPECT_EQ(LoadLibraryA(icon.string()), nullptr);
}

}  // namespace
}  // namespace glyph
