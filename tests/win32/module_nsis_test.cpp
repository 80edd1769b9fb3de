// Real modules: the installer stubs of Debian's nsis-common, 32- and 64-bit, each with an
// icon group, its icons and a bitmap.
#include <gtest/gtest.h>

#include <filesystem>

#include "win32/modules/module.h"
#include "win32/win_types.h"
#include "support/module_fixture.h"

namespace glyph::test {
namespace {

// Each entry of the stub folder is loaded twice: by Module::open, which gives an error message, a
// problem count and the image's bitness, and by LoadLibraryA, whose handle the resource calls
// take. Icon groups are then followed to the icons they name, and bitmaps are checked for their
// header. Without the folder the test is skipped.
const std::filesystem::path kStubs = "/usr/share/nsis/Stubs";

using NsisStubTest = ModuleTest;

TEST_F(NsisStubTest, StubsLoadWithTheirIconsAndBitmaps) {
  if (!std::filesystem::is_directory(kStubs)) GTEST_SKIP() << "nsis-common is not installed";
  int loaded32 = 0;
  int loaded64 = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kStubs)) {
    const std::string path = entry.path().string();
    if (entry.path().filename() == "uninst") {  // an icon, not a module
      EXPECT_EQ(LoadLibraryA(path), nullptr);
      continue;
    }
    auto module = Module::open(path);
    ASSERT_TRUE(module.ok()) << path << ": " << module.error().message;
    EXPECT_EQ(module->resources().problemCount(), 0u) << path;
    (module->image().is64() ? loaded64 : loaded32)++;

    ModuleHandle handle(LoadLibraryA(path));
    ASSERT_TRUE(handle);
    const auto groups = namesOf(handle.get(), RT_GROUP_ICON);
    ASSERT_FALSE(groups.empty()) << path;
    EXPECT_FALSE(namesOf(handle.get(), RT_ICON).empty()) << path;
    EXPECT_FALSE(namesOf(handle.get(), RT_BITMAP).empty()) << path;
    EnumResourceNamesA(handle.get(), RT_GROUP_ICON, [&](const ResourceName& name) {
      // Each entry of a group names an icon resource that the module holds.
      const auto group = bytesOf(handle.get(), name, RT_GROUP_ICON);
      // The callback returns bool, so it can't use ASSERT_, which needs a void function; the
      // checks below therefore guard their own reads.
      EXPECT_GE(group.size(), 6u);
      // The count is a little-endian word at byte 4: 02 00 gives 2, so the group needs at least 6
      // + 14 * 2 = 34 bytes.
      const size_t count = group.size() >= 6 ? static_cast<size_t>(group[4] | (group[5] << 8)) : 0;
      EXPECT_GE(group.size(), 6 + 14 * count);
      for (size_t i = 0; i < count && 6 + 14 * (i + 1) <= group.size(); ++i) {
        const size_t at = 6 + 14 * i;
        // An entry's last two bytes hold the icon's number: entry 1 starts at 20 and has it at 32
        // and 33.
        const auto icon = static_cast<uint16_t>(group[at + 12] | (group[at + 13] << 8));
        HRSRC found = FindResourceA(handle.get(), ResourceName::Number(icon), RT_ICON);
        EXPECT_NE(LoadResource(handle.get(), found), nullptr) << path << " icon " << icon;
      }
      return true;
    });
    EnumResourceNamesA(handle.get(), RT_BITMAP, [&](const ResourceName& name) {
      const auto bitmap = bytesOf(handle.get(), name, RT_BITMAP);
      EXPECT_TRUE(bitmap.size() >= 40 && (bitmap[0] | (bitmap[1] << 8)) == 40)  // a BITMAPINFOHEADER
          << path << " bitmap " << name.describe();
      return true;
    });
  }
  // A folder without stubs of one bitness would otherwise pass unnoticed.
  EXPECT_GT(loaded32, 0);
  EXPECT_GT(loaded64, 0);
}

}  // namespace
}  // namespace glyph::test
