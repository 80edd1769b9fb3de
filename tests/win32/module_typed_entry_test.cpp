// The typed entry beneath LoadLibraryA: the reason for a module that cannot be loaded, and
// the same live count as the handle calls.
#include <gtest/gtest.h>

#include <filesystem>

#include "formats/modules/resource_table.h"
#include "support/module_fixture.h"
#include "support/pe_builder.h"
#include "support/temp_dir.h"

namespace glyph::test {
namespace {

using ModuleTypedEntry = ModuleTest;

TEST_F(ModuleTypedEntry, RefusalsCarryTheReaderReasonAndLeaveNothingLive) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "folder.dll");
  dir.write("text.dll", std::vector<unsigned char>(300, 'x'));
  dir.write("empty.dll", {});
  std::vector<unsigned char> stub = buildPe({});
  stub.resize(0x90);  // cut inside the optional header
  dir.write("cut.dll", stub);
  // Each reason is a fragment searched for within the message, so the message may say more around
  // it.
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"missing.dll", "No such file or directory"},
      {"folder.dll", "is a folder"},
      {"empty.dll", "empty file"},
      {"text.dll", "not a PE or NE module"},
      {"cut.dll", "header"},
  };
  // Counts are compared with this starting value, so modules already live do not matter.
  const size_t live = LiveModuleCount();
  for (const auto& c : cases) {
    const Result<HMODULE> loaded = LoadModule(dir.file(c.name));
    ASSERT_FALSE(loaded) << c.name;
    EXPECT_NE(loaded.error().message.find(c.reason), std::string::npos)
        << c.name << ": " << loaded.error().message;
    // The handle call meets the same file and can only answer null; the reason is to be had from
    // LoadModule alone. Five files through two entries make ten refusals before the count is
    // checked.
    EXPECT_EQ(LoadLibraryA(dir.file(c.name)), nullptr) << c.name;
  }
  EXPECT_EQ(LiveModuleCount(), live);
}

TEST_F(ModuleTypedEntry, LoadedModuleIsLiveAndGivesItsRecordsUntilReleased) {
  TempDir dir;
  const std::string path = dir.write("m.dll", buildPe({{RT_ICON, uint16_t{3}, 0, {1, 2, 3, 4}}}));
  const size_t live = LiveModuleCount();
  Result<HMODULE> loaded = LoadModule(path);
  ASSERT_TRUE(loaded) << loaded.error().message;
  EXPECT_EQ(LiveModuleCount(), live + 1);
  const ResourceTable* table = ModuleResources(*loaded);
  ASSERT_NE(table, nullptr);
  const ResourceRecord* icon = table->find(RT_ICON, ResourceName::Number(3));
  ASSERT_NE(icon, nullptr);
  // The same pointer, not merely an equal record: the handle is the address of the record in the
  // module's table.
  EXPECT_EQ(FindResourceA(*loaded, ResourceName::Number(3), RT_ICON), icon);
  EXPECT_TRUE(FreeLibrary(*loaded));
  // The old handle value is used on purpose: it is answered with null, and a second release with
  // false. Nothing from here on reads table or icon.
  EXPECT_EQ(ModuleResources(*loaded), nullptr);
  EXPECT_FALSE(FreeLibrary(*loaded));
}

}  // namespace
}  // namespace glyph::test
