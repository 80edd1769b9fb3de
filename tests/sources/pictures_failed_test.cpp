// Pictures that a file names but that cannot be made are counted in the load's budget, per
// file, with the first reason; pictures the budget skips are counted as skipped, not failed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/icon_file_reader.h"
#include "sources/load_budget.h"
#include "sources/module_bitmaps.h"
#include "sources/module_fixtures.h"
#include "sources/module_icons.h"
#include "support/ico_builder.h"
#include "support/module_builder.h"
#include "support/module_fixture.h"
#include "support/temp_dir.h"

namespace glyph::test {
namespace {

class PicturesFailed : public ModuleTest {
 protected:
  void TearDown() override {
    EXPECT_EQ(ReleaseAll(icons, bitmaps), 0);
    standard.Clear();
    ModuleTest::TearDown();
  }

  TempDir dir;
  ImageItemList icons, standard, bitmaps;
};

bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// One group: a sound icon, an entry naming an icon the module lacks, a broken image named
// twice; then a broken bitmap between two sound ones. Under a budget that holds everything,
// four pictures fail; under one that holds nothing, the budget skips all it may decode and
// only the two that are no picture at all fail.
TEST_F(PicturesFailed, AModuleCountsWhatItNamesButCannotMake) {
  const Bytes png = pngImage(32);
  Bytes truncated = pngImage(48);
  truncated.resize(truncated.size() / 2);
  ModuleBuilder builder;
  builder.iconImage(100, png)
      .iconImage(101, truncated)
      .iconGroup(ResourceName::Number(1),
                 {groupEntry(32, 32, 32, static_cast<uint32_t>(png.size()), 100),
                  groupEntry(16, 16, 8, 300, 999),
                  groupEntry(48, 48, 32, static_cast<uint32_t>(truncated.size()), 101),
                  groupEntry(48, 48, 32, static_cast<uint32_t>(truncated.size()), 101)})
      .packedBitmap(ResourceName::Number(1), packedBitmap({.width = 4, .height = 4, .bitCount = 8}))
      .packedBitmap(ResourceName::Number(2), Bytes(60, 0x11))
      .packedBitmap(ResourceName::Number(3), packedBitmap({.width = 2, .height = 2, .bitCount = 1}));
  const std::string path = builder.build(dir, "broken.dll");

  struct Case {
    uint64_t budget;
    int32_t listed, failed, skipped;
  };
  for (const Case& c : {Case{DefaultPixelBudgetBytes(), 3, 4, 0}, Case{1, 0, 2, 5}}) {
    ModuleHandle module(LoadLibraryA(path));
    ASSERT_TRUE(module);
    LoadBudget budget(c.budget);
    budget.BeginFile("sound.ico");  // a file before it that lost nothing has no entry
    budget.BeginFile(path);
    ASSERT_TRUE(LoadModuleIcons(module.get(), icons, standard, &budget));
    ASSERT_TRUE(LoadModuleBitmaps(module.get(), bitmaps, &budget));
    EXPECT_EQ(icons.Count() + bitmaps.Count(), c.listed) << c.budget;
    EXPECT_EQ(budget.skippedPictures(), c.skipped) << c.budget;
    ASSERT_EQ(budget.failedPictures().size(), 1u) << c.budget;
    const LoadBudget::FailedPictures& failed = budget.failedPictures().front();
    EXPECT_EQ(failed.file, path);
    EXPECT_EQ(failed.count, c.failed) << c.budget;
    EXPECT_EQ(failed.first.code, ErrorCode::NotFound);
    EXPECT_EQ(failed.first.message, "icon group #1, entry 2: the module holds no icon #999");
    EXPECT_TRUE(budget.LeftSomethingOut()) << "pictures that could not be made are left out too";
    EXPECT_EQ(ReleaseAll(icons, bitmaps), 0);
    standard.Clear();
  }
}

// An icon file whose entries have no bytes, lie outside the file, break, and whose directory
// claims two entries more than it holds: each counts for the file, the first reason first.
TEST_F(PicturesFailed, AnIconFileCountsWhatItNamesButCannotMake) {
  Bytes truncated = pngImage(48);
  truncated.resize(truncated.size() / 2);
  std::vector<IcoEntry> entries(5);
  entries[0].image = pngImage(32);
  entries[1].bytesInRes = 0;
  entries[1].imageOffset = 6;
  entries[2].bytesInRes = 4096;
  entries[2].imageOffset = 1 << 30;
  entries[3].image = truncated;
  entries[4].image = dibIconImage(16, 8);
  const std::string path = dir.write("broken.ico", buildIcoFile(entries, 1, 7));
  const std::string second = dir.write("second.ico", buildIcoFile({entries[0], entries[3]}));

  LoadBudget budget;
  budget.BeginFile(path);
  EXPECT_TRUE(ReadIconFile(path, icons, standard, nullptr, &budget));
  EXPECT_EQ(icons.Count(), 2);
  budget.BeginFile(second);
  EXPECT_TRUE(ReadIconFile(second, icons, standard, nullptr, &budget));
  EXPECT_EQ(icons.Count(), 3);

  ASSERT_EQ(budget.failedPictures().size(), 2u);
  const LoadBudget::FailedPictures& first = budget.failedPictures()[0];
  EXPECT_EQ(first.file, path);
  EXPECT_EQ(first.count, 5) << "0 bytes, outside the file, broken, and two entries past the directory's end";
  EXPECT_EQ(first.first.code, ErrorCode::Malformed);
  EXPECT_EQ(first.first.message, "image 2: 0 bytes");
  const LoadBudget::FailedPictures& next = budget.failedPictures()[1];
  EXPECT_EQ(next.file, second);
  EXPECT_EQ(next.count, 1);
  EXPECT_TRUE(startsWith(next.first.message, "image 2: ")) << next.first.message;
  EXPECT_NE(next.first.code, ErrorCode::OutOfMemory);
  EXPECT_EQ(budget.skippedPictures(), 0);
}

}  // namespace
}  // namespace glyph::test
