// The bundled sample module, drawn and linked by the build (data/SHELL32.dll).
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

const std::filesystem::path kData = GLYPHCRATE_DATA_DIR;

struct Picture {
  uint16_t width, height, bitCount;
  int32_t groupIndex;
};

void expectPictures(const ImageItemList& list, const std::vector<Picture>& want) {
  ASSERT_EQ(list.Count(), static_cast<int32_t>(want.size()));
  for (size_t i = 0; i < want.size(); ++i) {
    const ImageItem& item = list.At(static_cast<int32_t>(i));
    SCOPED_TRACE("item " + std::to_string(i));
    EXPECT_EQ(item.width, want[i].width);
    EXPECT_EQ(item.height, want[i].height);
    EXPECT_EQ(item.bitCount, want[i].bitCount);
    EXPECT_EQ(item.groupIndex, want[i].groupIndex);
  }
}

// True when the icon's AND mask marks pixel (x, y), counted from the top, transparent. The
// AND rows are the top ones in both forms, so bottom-up they end the mask.
bool transparentAt(const IconImage& icon, int32_t x, int32_t y) {
  const Dib& mask = icon.mask;
  const size_t row = static_cast<size_t>(mask.height - 1 - y);
  const uint8_t byte = mask.bits[row * mask.stride() + static_cast<size_t>(x) / 8];
  return (byte & (0x80 >> (x % 8))) != 0;
}

using SampleModuleTest = test::ModuleTest;

TEST_F(SampleModuleTest, HoldsTheProjectsArt) {
  const std::filesystem::path path = kData / "SHELL32.dll";
  ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing: build the sample_module target";
  const test::ModuleHandle module(LoadLibraryA(path.string()));
  ASSERT_TRUE(module);
  EXPECT_EQ(test::namesOf(module.get(), RT_GROUP_ICON),
            (std::vector<std::string>{"FOLDER", "GEAR", "#128", "#129", "#130"}));
  EXPECT_EQ(test::namesOf(module.get(), RT_BITMAP),
            (std::vector<std::string>{"BANNER", "GRADIENT", "#200", "#201"}));

  ImageItemList icons, standardIcons, bitmaps;
  ASSERT_TRUE(LoadModuleIcons(module.get(), icons, standardIcons));
  ASSERT_TRUE(LoadModuleBitmaps(module.get(), bitmaps));
  expectPictures(icons, {
                            {16, 16, 32, 0},   {32, 32, 32, 0}, {48, 48, 32, 0},  // FOLDER
                            {16, 16, 4, 1},    {32, 32, 4, 1},  {32, 32, 8, 1},   // GEAR
                            {48, 48, 4, 2},    {48, 48, 8, 2},  {48, 48, 32, 2},
                            {32, 32, 4, 2},  // 128, the program's
                            {32, 32, 8, 2},    {32, 32, 32, 2}, {16, 16, 4, 2},
                            {16, 16, 8, 2},    {16, 16, 32, 2}, {16, 16, 32, 3},
                            {32, 32, 8, 3},    {32, 32, 32, 3}, {48, 48, 32, 3},  // 129, with a PNG
                            {256, 256, 32, 3}, {16, 16, 4, 4},  {16, 16, 8, 4},
                            {48, 48, 8, 4},    {48, 48, 32, 4},  // 130: no 32 pixels
                        });
  expectPictures(standardIcons, {{32, 32, 32, 0}, {32, 32, 8, 1}, {32, 32, 32, 2}, {32, 32, 32, 3}});
  expectPictures(bitmaps, {{200, 60, 24, -1}, {128, 32, 8, -1}, {64, 32, 1, -1}, {48, 48, 4, -1}});

  // Art, not noise: the program's icon has transparent corners and a solid middle at every
  // size and depth.
  for (int32_t i = 6; i <= 14; ++i) {
    const IconImage* icon = FindIcon(icons.At(i).handle);
    ASSERT_NE(icon, nullptr);
    const int32_t side = icons.At(i).width;
    EXPECT_TRUE(transparentAt(*icon, 0, 0)) << "image " << i;
    EXPECT_TRUE(transparentAt(*icon, side - 1, 0)) << "image " << i;
    EXPECT_FALSE(transparentAt(*icon, side / 2, side / 2)) << "image " << i;
  }
  EXPECT_EQ(test::ReleaseAll(icons, bitmaps), 0);
}

TEST(SampleIconTest, TheWindowIconIsGroup128AsAnIconFile) {
  const std::vector<unsigned char> ico = test::readFile((kData / "glyphcrate.ico").string());
  ASSERT_GE(ico.size(), 6u + 9 * 16);
  EXPECT_EQ(ico[2], 1);  // an icon file
  EXPECT_EQ(ico[4], 9);  // 48, 32 and 16 pixels, each in 4, 8 and 32 bits
  for (size_t i = 0; i < 9; ++i) {
    const unsigned char* entry = &ico[6 + 16 * i];
    EXPECT_EQ(entry[0], (i < 3 ? 48 : i < 6 ? 32 : 16)) << "entry " << i;
    EXPECT_EQ(entry[6], (i % 3 == 0 ? 4 : i % 3 == 1 ? 8 : 32)) << "entry " << i;
  }
}

}  // namespace
}  // namespace glyph
