// Cursor groups of modules built with windres and ld, and cursor files: each image an item of
// kind Cursor with its hotspot, the size and depth of its own picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/images/icon_composite.h"
#include "formats/images/icon_image_decoder.h"
#include "formats/modules/resource_types.h"
#include "sources/icon_file_reader.h"
#include "sources/module_bitmaps.h"
#include "sources/module_fixtures.h"
#include "sources/module_icons.h"
#include "support/ico_builder.h"
#include "support/module_builder.h"
#include "support/module_fixture.h"
#include "support/ne_builder.h"
#include "support/temp_dir.h"

namespace glyph {
namespace {

using test::Bytes;
using test::ModuleBuilder;
using test::ModuleHandle;

class ModuleCursors : public test::ModuleTest {
 protected:
  void TearDown() override {
    EXPECT_EQ(test::ReleaseAll(cursors, bitmaps), 0);
    EXPECT_EQ(test::ReleaseAll(icons, bitmaps), 0);
    standard.Clear();
    test::ModuleTest::TearDown();
  }

  test::TempDir dir;
  ImageItemList icons, standard, bitmaps, cursors;
};

struct CursorImage {
  int side;
  uint16_t bitCount;
  uint16_t hotspotX, hotspotY;
};

// A cursor file: the entries hold each hotspot where an icon file's hold planes and depth.
Bytes curFile(const std::vector<CursorImage>& images) {
  std::vector<test::IcoEntry> entries;
  for (const CursorImage& image : images) {
    test::IcoEntry& entry = entries.emplace_back();
    entry.image = test::dibIconImage(image.side, image.bitCount);
    entry.width = entry.height = static_cast<uint8_t>(image.side);
    entry.planes = image.hotspotX;
    entry.bitCount = image.hotspotY;
  }
  return test::buildIcoFile(entries, 2);
}

// A cursor group entry: width and height (doubled) as 16-bit values, then as an icon's.
void putCursorEntry(Bytes& out, uint16_t width, uint16_t height, uint16_t bitCount, uint32_t bytes,
                    uint16_t id) {
  test::put16(out, width);
  test::put16(out, static_cast<uint16_t>(height * 2));
  test::put16(out, 1);
  test::put16(out, bitCount);
  test::put32(out, bytes);
  test::put16(out, id);
}

// An RT_CURSOR resource: the hotspot, then the image.
Bytes cursorResource(uint16_t x, uint16_t y, const Bytes& image) {
  Bytes out(4 + image.size());
  out[0] = static_cast<uint8_t>(x);
  out[1] = static_cast<uint8_t>(x >> 8);
  out[2] = static_cast<uint8_t>(y);
  out[3] = static_cast<uint8_t>(y >> 8);
  std::copy(image.begin(), image.end(), out.begin() + 4);
  return out;
}

std::vector<uint8_t> pixelsOf(const ImageItem& item) {
  const IconImage* icon = FindIcon(item.handle);
  if (icon == nullptr) return {};
  Result<RgbaPixels> rgba = compositeIcon(*icon);
  return rgba ? rgba->rgba : std::vector<uint8_t>{};
}

TEST_F(ModuleCursors, EveryCursorOfEveryGroupComesWithItsHotspotInDirectoryOrder) {
  const Bytes arrows = curFile({{32, 8, 3, 30}, {16, 4, 1, 2}});
  const Bytes hand = curFile({{48, 32, 47, 0}});
  ModuleBuilder builder(test::ModuleArch::x64);
  builder.iconFile(ResourceName::Number(1), test::icoFile({test::dibIcon(32, 8)}))
      .cursorFile(ResourceName::Number(1), arrows)
      .cursorFile(ResourceName::Text("HAND"), hand)
      .bitmapFile(ResourceName::Number(5), test::bitmapFile({.width = 3, .height = 2, .bitCount = 24}));
  ModuleHandle module(LoadLibraryA(builder.build(dir)));
  ASSERT_TRUE(module);
  ASSERT_TRUE(LoadModuleIcons(module.get(), icons, standard));
  ASSERT_TRUE(LoadModuleBitmaps(module.get(), bitmaps));
  cursors.Append(ImageItem{});  // an item of an earlier file: the groups number on from it
  ASSERT_TRUE(LoadModuleCursors(module.get(), cursors));
  cursors.Remove(&cursors.At(0));
  EXPECT_EQ(icons.Count(), 1) << "cursor groups are no icon groups";
  EXPECT_EQ(bitmaps.Count(), 1);

  struct Want {
    uint16_t width, height, bitCount, hotspotX, hotspotY;
    int32_t groupIndex, indexInGroup;
    const char* group;
  };
  // Text names stand before numbers in a module's resource directory.
  const Want wants[] = {
      {48, 48, 32, 47, 0, 1, 0, "HAND"},
      {32, 32, 8, 3, 30, 2, 0, "#1"},
      {16, 16, 4, 1, 2, 2, 1, "#1"},
  };
  ASSERT_EQ(cursors.Count(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const ImageItem& item = cursors.At(i);
    const Want& want = wants[i];
    EXPECT_EQ(item.kind, ImageKind::Cursor);
    EXPECT_EQ(item.width, want.width);
    EXPECT_EQ(item.height, want.height);
    EXPECT_EQ(item.planes, 1);
    EXPECT_EQ(item.bitCount, want.bitCount);
    EXPECT_EQ(item.hotspotX, want.hotspotX);
    EXPECT_EQ(item.hotspotY, want.hotspotY);
    EXPECT_EQ(item.groupIndex, want.groupIndex);
    EXPECT_EQ(item.origin.resourceType, RT_CURSOR);
    EXPECT_EQ(item.origin.indexInGroup, want.indexInGroup);
    std::string group = "#";
    group += std::to_string(item.origin.group.number);
    if (item.origin.group.kind == ResourceId::Kind::Text) group = item.origin.group.Text();
    EXPECT_EQ(group, want.group);
  }

  // The same pictures, hotspots and order as the cursor files the module was made of.
  ImageItemList fromFiles;
  ASSERT_TRUE(ReadIconFile(dir.write("arrows.cur", arrows), icons, standard, nullptr, nullptr, nullptr,
                           nullptr, &fromFiles));
  ASSERT_TRUE(ReadIconFile(dir.write("hand.cur", hand), icons, standard, nullptr, nullptr, nullptr, nullptr,
                           &fromFiles));
  EXPECT_EQ(icons.Count(), 1) << "a cursor file gives no icons";
  ASSERT_EQ(fromFiles.Count(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    const ImageItem& read = fromFiles.At(i);
    const ImageItem& extracted = cursors.At((i + 1) % 3);
    EXPECT_EQ(read.kind, ImageKind::Cursor);
    EXPECT_EQ(read.hotspotX, extracted.hotspotX) << i;
    EXPECT_EQ(read.hotspotY, extracted.hotspotY) << i;
    EXPECT_EQ(read.bitCount, extracted.bitCount) << i << ": the image's own depth, not the hotspot";
    EXPECT_EQ(read.planes, 1);
    EXPECT_FALSE(pixelsOf(read).empty());
    EXPECT_EQ(pixelsOf(read), pixelsOf(extracted)) << i;
  }
  EXPECT_EQ(fromFiles.At(0).groupIndex, 0);
  EXPECT_EQ(fromFiles.At(2).groupIndex, 2);
  EXPECT_EQ(test::ReleaseAll(fromFiles, bitmaps), 0);
}

// A cursor image too short for its hotspot, a missing cursor and one named by two groups:
// the sound cursor is listed twice, sharing its picture; each other entry fails alone.
TEST_F(ModuleCursors, BrokenCursorsFailAloneAndSharedOnesAreDecodedOnce) {
  const Bytes image = test::dibIconImage(32, 8);
  const Bytes sound = cursorResource(4, 5, image);
  Bytes first = {0, 0, 2, 0, 4, 0};
  putCursorEntry(first, 0x140, 0x140, 8, static_cast<uint32_t>(sound.size()), 11);  // the image says 32
  putCursorEntry(first, 32, 32, 8, 3, 10);
  putCursorEntry(first, 16, 16, 4, 100, 99);
  first.resize(first.size() + 3);  // a torn fourth entry is not read
  Bytes second = {0, 0, 2, 0, 1, 0};
  putCursorEntry(second, 32, 32, 8, 0, 11);
  ModuleBuilder builder;
  builder.raw(RT_CURSOR, ResourceName::Number(10), {1, 0, 2})
      .raw(RT_CURSOR, ResourceName::Number(11), sound)
      .raw(RT_GROUP_CURSOR, ResourceName::Number(1), first)
      .raw(RT_GROUP_CURSOR, ResourceName::Number(2), second);
  ModuleHandle module(LoadLibraryA(builder.build(dir)));
  ASSERT_TRUE(module);
  const size_t liveBefore = LiveObjectCount();
  LoadBudget budget;
  budget.BeginFile("cursors.dll");
  ASSERT_TRUE(LoadModuleCursors(module.get(), cursors, &budget));
  ASSERT_EQ(cursors.Count(), 2);
  for (const ImageItem& item : cursors) {
    EXPECT_EQ(item.width, 32);
    EXPECT_EQ(item.height, 32);
    EXPECT_EQ(item.hotspotX, 4);
    EXPECT_EQ(item.hotspotY, 5);
  }
  EXPECT_EQ(cursors.At(0).groupIndex, 0);
  EXPECT_EQ(cursors.At(1).groupIndex, 1);
  EXPECT_EQ(pixelsOf(cursors.At(0)), pixelsOf(cursors.At(1)));
  EXPECT_EQ(budget.used(), iconImageDecodedBytes(ByteView(image.data(), image.size())))
      << "the picture named twice is decoded once";
  EXPECT_EQ(LiveObjectCount(), liveBefore + 2);
  ASSERT_EQ(budget.failedPictures().size(), 1u);
  EXPECT_EQ(budget.failedPictures().front().count, 2);
  EXPECT_EQ(budget.failedPictures().front().first.message,
            "cursor group #1, entry 2: the data of cursor #10 is too short for its hotspot and image");

  // A module without cursor groups gives none, and its icon plan stays an icon plan.
  ModuleIconsPlan plan(module.get());
  EXPECT_EQ(plan.module(), nullptr);
  ModuleIconsPlan cursorPlan(module.get(), ModuleGroupKind::Cursors);
  EXPECT_EQ(cursorPlan.kind(), ModuleGroupKind::Cursors);
}

// A 16-bit module's cursor groups are read as a 32-bit one's.
TEST_F(ModuleCursors, ASixteenBitModulesCursorsToo) {
  Bytes group = {0, 0, 2, 0, 1, 0};
  const Bytes sound = cursorResource(7, 9, test::dibIconImage(16, 4));
  putCursorEntry(group, 16, 16, 4, static_cast<uint32_t>(sound.size()), 3);
  const std::string path = dir.write("cursors.dll",
                                     test::buildNe({{uint16_t{RT_CURSOR}, uint16_t{3}, sound},
                                                    {uint16_t{RT_GROUP_CURSOR}, uint16_t{1}, group}}));
  ModuleHandle module(LoadLibraryA(path));
  ASSERT_TRUE(module);
  ASSERT_TRUE(LoadModuleCursors(module.get(), cursors));
  ASSERT_EQ(cursors.Count(), 1);
  EXPECT_EQ(cursors.At(0).width, 16);
  EXPECT_EQ(cursors.At(0).bitCount, 4);
  EXPECT_EQ(cursors.At(0).hotspotX, 7);
  EXPECT_EQ(cursors.At(0).hotspotY, 9);
}

}  // namespace
}  // namespace glyph
