// Icon groups and bitmaps of modules built at test time with windres and ld.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/images/icon_image_decoder.h"
#include "win32/images/image_handles.h"
#include "sources/module_bitmaps.h"
#include "sources/module_fixtures.h"
#include "sources/module_icons.h"
#include "sources/resource_name_list.h"
#include "support/module_builder.h"
#include "support/module_fixture.h"
#include "support/pe_builder.h"
#include "support/temp_dir.h"

namespace glyph {
namespace {

using test::ModuleArch;
using test::ModuleBuilder;

// Every test releases what the lists own, each handle once, and leaves no module and no
// image object behind.
class ModuleExtractTest : public test::ModuleTest {
 protected:
  void SetUp() override {
    test::ModuleTest::SetUp();
    liveAtStart_ = LiveObjectCount();
  }
  void TearDown() override {
    EXPECT_EQ(test::ReleaseAll(icons, bitmaps), 0) << "a handle was released twice or never made";
    test::ModuleTest::TearDown();
  }

  // Builds the module, loads it, extracts icons and bitmaps, and releases the module.
  void extract(const ModuleBuilder& builder) {
    HMODULE module = LoadLibraryA(builder.build(dir));
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(LoadModuleIcons(module, icons, standardIcons));
    EXPECT_TRUE(LoadModuleBitmaps(module, bitmaps));
    EXPECT_TRUE(FreeLibrary(module));
  }

  test::TempDir dir;
  ImageItemList icons, standardIcons, bitmaps;
  size_t liveAtStart_ = 0;
};

ResourceName number(uint16_t id) { return ResourceName::Number(id); }
ResourceName text(const char* name) { return ResourceName::Text(name); }

struct Shape {
  uint16_t width, height, bitCount;
  int32_t groupIndex;
};

void expectShapes(const ImageItemList& list, ImageKind kind, const std::vector<Shape>& shapes) {
  ASSERT_EQ(list.Count(), static_cast<int32_t>(shapes.size()));
  for (int32_t i = 0; i < list.Count(); ++i) {
    const ImageItem& item = list.At(i);
    const Shape& want = shapes[static_cast<size_t>(i)];
    SCOPED_TRACE("item " + std::to_string(i));
    EXPECT_EQ(item.kind, kind);
    EXPECT_NE(item.handle, 0u);
    EXPECT_EQ(item.width, want.width);
    EXPECT_EQ(item.height, want.height);
    EXPECT_EQ(item.bitCount, want.bitCount);
    EXPECT_EQ(item.planes, 1);
    EXPECT_EQ(item.groupIndex, want.groupIndex);
    EXPECT_EQ(item.SourcePath(), "");
  }
}

// The picture behind the handle has the size the item records.
void expectHandleSizes(const ImageItemList& icons, const ImageItemList& bitmaps) {
  for (const ImageItem& item : icons) {
    const IconImage* icon = FindIcon(item.handle);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->mask.width, item.width);
    EXPECT_EQ(icon->color ? icon->color->height : icon->mask.height / 2, item.height);
  }
  for (const ImageItem& item : bitmaps) {
    const Dib* bitmap = FindBitmap(item.handle);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width, item.width);
    EXPECT_EQ(bitmap->height, item.height);
    EXPECT_EQ(bitmap->bitCount, item.bitCount);
  }
}

class ModuleExtractArchTest : public ModuleExtractTest, public ::testing::WithParamInterface<ModuleArch> {};

TEST_P(ModuleExtractArchTest, GroupsAndBitmapsByNumberAndByName) {
  ModuleBuilder builder(GetParam());
  builder
      .iconFile(number(1), test::icoFile({test::dibIcon(16, 8), test::dibIcon(32, 4), test::dibIcon(32, 8)}))
      .iconFile(text("LARGE"), test::icoFile({test::dibIcon(48, 8), test::dibIcon(48, 32)}))
      .iconFile(number(3), test::icoFile({test::pngIcon(256), test::dibIcon(32, 32)}))
      .bitmapFile(number(7), test::bitmapFile({.width = 5, .height = 3, .bitCount = 8}))
      .bitmapFile(text("WIDE"), test::bitmapFile({.width = 300, .height = 2, .bitCount = 24}))
      .packedBitmap(text("TOPDOWN"), test::packedBitmap({.width = 6, .height = -4, .bitCount = 24}))
      .packedBitmap(number(9),
                    test::packedBitmap({.headerSize = 12, .width = 7, .height = 5, .bitCount = 4}));

  ASSERT_NO_FATAL_FAILURE(extract(builder));

  // The directory holds named entries before numbered ones; groups are numbered in that order.
  expectShapes(icons, ImageKind::Icon,
               {{48, 48, 8, 0},
                {48, 48, 32, 0},  // LARGE
                {16, 16, 8, 1},
                {32, 32, 4, 1},
                {32, 32, 8, 1},  // 1
                {256, 256, 32, 2},
                {32, 32, 32, 2}});  // 3
  expectShapes(standardIcons, ImageKind::Icon, {{32, 32, 8, 1}, {32, 32, 32, 2}});
  EXPECT_EQ(standardIcons.At(0).handle, icons.At(4).handle);  // shared, not a copy
  EXPECT_EQ(standardIcons.At(1).handle, icons.At(6).handle);
  expectShapes(bitmaps, ImageKind::Bitmap,
               {{6, 4, 24, -1}, {300, 2, 24, -1}, {5, 3, 8, -1}, {7, 5, 4, -1}});  // TOPDOWN, WIDE, 7, 9
  // The module is gone; the pictures stay.
  expectHandleSizes(icons, bitmaps);
}

INSTANTIATE_TEST_SUITE_P(Arch, ModuleExtractArchTest, ::testing::Values(ModuleArch::x86, ModuleArch::x64),
                         [](const ::testing::TestParamInfo<ModuleArch>& param) {
                           return param.param == ModuleArch::x86 ? "x86" : "x64";
                         });

TEST_F(ModuleExtractTest, CollectsNumbersAndTextsInDirectoryOrder) {
  ModuleBuilder builder;
  builder.iconFile(number(20), test::icoFile({test::dibIcon(16, 4)}))
      .iconFile(text("ZETA"), test::icoFile({test::dibIcon(16, 4)}))
      .iconFile(number(5), test::icoFile({test::dibIcon(16, 4)}))
      .iconFile(text("ALPHA"), test::icoFile({test::dibIcon(16, 4)}));
  const test::ModuleHandle loaded(LoadLibraryA(builder.build(dir)));
  ASSERT_TRUE(loaded);
  const HMODULE module = loaded.get();
  ResourceNameList names;
  CollectResourceNames(module, RT_GROUP_ICON, names);
  CollectResourceNames(module, RT_BITMAP, names);  // none: appends nothing
  // The copies of the texts own their bytes; they do not point into the module.
  EXPECT_EQ(names, (ResourceNameList{text("ALPHA"), text("ZETA"), number(5), number(20)}));
}

// Groups that yield nothing keep their numbers and take no place among the standard icons.
TEST_F(ModuleExtractTest, EmptyAndFailingGroupsUseUpTheirNumbers) {
  const test::Bytes image32 = test::dibIconImage(32, 8);
  const auto size32 = static_cast<uint32_t>(image32.size());
  ModuleBuilder builder;
  builder.iconImage(100, image32)
      .iconGroup(number(1), {test::groupEntry(32, 32, 8, size32, 100)})
      .iconGroup(number(2), {})                                         // no entries
      .iconGroup(number(3), {test::groupEntry(32, 32, 8, size32, 99)})  // no such icon
      .iconGroup(number(4), {test::groupEntry(32, 32, 8, 8, 100)})      // too short to decode
      .raw(RT_GROUP_ICON, number(5), {0, 0, 1})                         // shorter than its header
      .iconGroup(number(6), {test::groupEntry(32, 32, 8, size32, 100)});
  ASSERT_NO_FATAL_FAILURE(extract(builder));
  expectShapes(icons, ImageKind::Icon, {{32, 32, 8, 0}, {32, 32, 8, 5}});
  expectShapes(standardIcons, ImageKind::Icon, {{32, 32, 8, 0}, {32, 32, 8, 5}});
  EXPECT_NE(icons.At(0).handle, icons.At(1).handle);  // each entry makes its own icon
}

TEST_F(ModuleExtractTest, NumbersContinueAfterIconsAlreadyLoaded) {
  ModuleBuilder builder;
  for (uint16_t id = 1; id <= 3; ++id) builder.iconFile(number(id), test::icoFile({test::dibIcon(32, 4)}));
  const test::ModuleHandle loaded(LoadLibraryA(builder.build(dir)));
  ASSERT_TRUE(loaded);
  const HMODULE module = loaded.get();
  ASSERT_TRUE(LoadModuleIcons(module, icons, standardIcons));
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(icons.At(i).groupIndex, i);
  // Seven more from elsewhere, then the same module again: numbering goes on from 10.
  for (int i = 0; i < 7; ++i) icons.Append(ImageItem{});
  ASSERT_TRUE(LoadModuleIcons(module, icons, standardIcons));
  ASSERT_EQ(icons.Count(), 13);
  ASSERT_EQ(standardIcons.Count(), 6);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(icons.At(10 + i).groupIndex, 10 + i);
    EXPECT_EQ(standardIcons.At(3 + i).groupIndex, 10 + i);
    EXPECT_EQ(standardIcons.At(3 + i).handle, icons.At(10 + i).handle);
  }
}

TEST_F(ModuleExtractTest, GroupEntryFieldsBecomeItemFields) {
  struct Case {
    uint8_t side;
    uint16_t bitCount;
    uint8_t colorCount;
    uint16_t planes;
    uint16_t wantSide, wantBitCount;
  };
  // A stored bit count of 0 is the image's own depth (8 bits here), whatever the colour
  // count says; planes 0 is stored as 1; a stored side of 0 is the icon format's 256.
  const Case cases[] = {
      {32, 0, 16, 1, 32, 8},  {32, 0, 0, 1, 32, 8},  {32, 0, 2, 1, 32, 8},
      {32, 0, 255, 1, 32, 8}, {32, 8, 16, 0, 32, 8}, {0, 32, 0, 1, 256, 32},
  };
  ModuleBuilder builder;
  builder.iconImage(50, test::dibIconImage(32, 8)).iconImage(51, test::pngImage(256));
  uint16_t group = 1;
  for (const Case& c : cases) {
    test::GroupIconEntry entry = test::groupEntry(c.side, c.side, c.bitCount, 0xFFFF, c.side == 0 ? 51 : 50);
    entry.colorCount = c.colorCount;
    entry.planes = c.planes;
    builder.iconGroup(number(group++), {entry});
  }
  ASSERT_NO_FATAL_FAILURE(extract(builder));
  ASSERT_EQ(icons.Count(), static_cast<int32_t>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const ImageItem& item = icons.At(static_cast<int32_t>(i));
    SCOPED_TRACE("case " + std::to_string(i));
    EXPECT_EQ(item.width, cases[i].wantSide);
    EXPECT_EQ(item.height, cases[i].wantSide);
    EXPECT_EQ(item.bitCount, cases[i].wantBitCount);
    EXPECT_EQ(item.planes, 1);
  }
}

// An entry's length is handed on, but never past the end of its icon resource; a group
// resource shorter than its count promises holds only its complete entries.
TEST_F(ModuleExtractTest, EntryLengthsAndCountsAreBoundedByTheResources) {
  const test::Bytes image = test::dibIconImage(16, 4);
  const auto size = static_cast<uint32_t>(image.size());
  const uint32_t colourRowsEnd = 40 + 16 * 4 + 16 * 8;  // header, palette, 16 rows of 8 bytes
  test::Bytes truncatedGroup = test::groupIconDirectory({test::groupEntry(16, 16, 4, size, 60),
                                                         test::groupEntry(16, 16, 4, size, 60),
                                                         test::groupEntry(16, 16, 4, size, 60)});
  truncatedGroup.resize(6 + 14 * 2 + 13);  // the third entry lacks its last byte
  ModuleBuilder builder;
  builder.iconImage(60, image)
      .iconGroup(number(1), {test::groupEntry(16, 16, 4, 0xFFFFFFFF, 60)})         // far past the resource
      .iconGroup(number(2), {test::groupEntry(16, 16, 4, size + 1, 60)})           // one byte past
      .iconGroup(number(3), {test::groupEntry(16, 16, 4, size, 60)})               // exactly the resource
      .iconGroup(number(4), {test::groupEntry(16, 16, 4, colourRowsEnd - 1, 60)})  // cut: no icon
      .raw(RT_GROUP_ICON, number(5), truncatedGroup);
  ASSERT_NO_FATAL_FAILURE(extract(builder));
  expectShapes(icons, ImageKind::Icon,
               {{16, 16, 4, 0}, {16, 16, 4, 1}, {16, 16, 4, 2}, {16, 16, 4, 4}, {16, 16, 4, 4}});
  EXPECT_EQ(standardIcons.Count(), 0);
}

// The bytes behind an icon resource are not its own, whatever length its group entry
// states. Icon 1 lacks its mask and is followed by bytes of 0xFF: read as its mask they
// would make it transparent; missing, the mask is opaque. Icon 2 ends the file, so that a
// read past it leaves the buffer (AddressSanitizer builds report it).
TEST_F(ModuleExtractTest, BytesPastAnIconResourceAreNeverRead) {
  test::Bytes noMask = test::dibIconImage(16, 4);
  const auto fullSize = static_cast<uint32_t>(noMask.size());
  noMask.resize(40 + 16 * 4 + 16 * 8);  // header, palette and colour rows: 232 bytes, 8-aligned
  const std::vector<test::PeResource> resources = {
      {RT_GROUP_ICON, uint16_t{1}, 0, test::groupIconDirectory({test::groupEntry(16, 16, 4, fullSize, 1)})},
      {RT_GROUP_ICON, uint16_t{2}, 0, test::groupIconDirectory({test::groupEntry(16, 16, 4, fullSize, 2)})},
      {RT_ICON, uint16_t{1}, 0, noMask},
      {uint16_t{10}, uint16_t{1}, 0, test::Bytes(512, 0xFF)},
      {RT_ICON, uint16_t{2}, 0, noMask},
  };
  test::PeLayout layout;
  const std::vector<uint8_t> file = test::buildPe(resources, {}, &layout);
  ASSERT_EQ(layout.payloads[3], layout.payloads[2] + noMask.size());  // the filler follows icon 1
  ASSERT_EQ(file.size(), layout.payloads[4] + noMask.size());         // icon 2 ends the file

  const std::vector<uint8_t> heapCopy(file);  // its own allocation, exactly as long as the file
  const test::ModuleHandle module(LoadLibraryFromBytes(ByteView(heapCopy.data(), heapCopy.size())));
  ASSERT_TRUE(module);
  ASSERT_TRUE(LoadModuleIcons(module.get(), icons, standardIcons));
  ASSERT_EQ(icons.Count(), 2);
  for (const ImageItem& item : icons) {
    const IconImage* icon = FindIcon(item.handle);
    ASSERT_NE(icon, nullptr);
    for (uint8_t byte : icon->mask.bits) ASSERT_EQ(byte, 0) << "mask taken from bytes past the resource";
  }
}

// Groups that name one image again and again keep every icon, all sharing one decoded
// picture; entries that name ever other lengths of it (each a distinct image, a few bytes
// of group directory apiece) may use its bytes no more than 16 times over, and say so.
TEST_F(ModuleExtractTest, EntriesNamingOneImageShareItAndDistinctLengthsAreBounded) {
  const test::Bytes image = test::dibIconImage(32, 8);
  const auto size = static_cast<uint32_t>(image.size());
  const std::vector<test::GroupIconEntry> repeated(3000, test::groupEntry(32, 32, 8, size, 100));
  std::vector<test::GroupIconEntry> lengths;
  for (uint32_t i = 0; i < 120; ++i) lengths.push_back(test::groupEntry(32, 32, 8, size - i, 100));
  const auto build = [&](const std::vector<test::GroupIconEntry>& big) {
    ModuleBuilder builder;
    builder.iconImage(100, image)
        .iconImage(101, test::dibIconImage(16, 4))
        .iconGroup(number(1), {test::groupEntry(16, 16, 4, 0xFFFF, 101)})
        .iconGroup(number(2), {test::groupEntry(16, 16, 4, 0xFFFF, 101)})
        .iconGroup(number(3), {test::groupEntry(16, 16, 4, 0xFFFF, 101)})
        .iconGroup(number(4), big);
    return builder;
  };
  const uint64_t before = LiveImageBytes();
  ASSERT_NO_FATAL_FAILURE(extract(build(repeated)));
  ASSERT_EQ(icons.Count(), 3 + 3000);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(icons.At(i).groupIndex, i) << "shared image of group " << i + 1;
  EXPECT_EQ(LiveImageBytes() - before, iconImageDecodedBytes(ByteView(image.data(), image.size())) +
                                           iconImageDecodedBytes(ByteView(test::dibIconImage(16, 4).data(),
                                                                          test::dibIconImage(16, 4).size())))
      << "3003 items, two decoded pictures";
  EXPECT_EQ(test::ReleaseAll(icons, bitmaps), 0);
  standardIcons.Clear();

  HMODULE module = LoadLibraryA(build(lengths).build(dir, "lengths.dll"));
  ASSERT_NE(module, nullptr);
  LoadBudget budget;
  EXPECT_TRUE(LoadModuleIcons(module, icons, standardIcons, &budget));
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_GE(icons.Count(), 4);
  // 16 uses of the bytes of both images at the most: 3 small ones, the rest of the 32x32 one.
  const uint64_t covered = size + test::dibIconImage(16, 4).size();
  EXPECT_LE(static_cast<uint64_t>(icons.Count()), 3 + 16 * covered / (size - 119))
      << "the 32x32 image was made into too many icons";
  ASSERT_EQ(budget.notes().size(), 1u);
  EXPECT_NE(budget.notes()[0].find("more image data"), std::string::npos) << budget.notes()[0];
}

TEST_F(ModuleExtractTest, BrokenBitmapsAreSkippedAndTheRestKept) {
  test::Bytes shortHeader = test::packedBitmap({.width = 4, .height = 4, .bitCount = 8});
  shortHeader.resize(39);  // announces 40 bytes of header
  test::Bytes shortCore = test::packedBitmap({.headerSize = 12, .width = 4, .height = 4, .bitCount = 8});
  shortCore.resize(11);
  ModuleBuilder builder;
  builder.packedBitmap(number(1), test::packedBitmap({.width = 4, .height = 4, .bitCount = 8}))
      .packedBitmap(number(2), shortHeader)
      .packedBitmap(number(3), shortCore)
      .packedBitmap(number(4), {12, 0})
      .packedBitmap(number(5),
                    test::packedBitmap({.width = 4, .height = 4, .bitCount = 0, .colorsUsed = 256}))
      .packedBitmap(number(6), test::packedBitmap({.width = 20000, .height = 1, .bitCount = 1}))
      .packedBitmap(number(7), test::packedBitmap({.width = 2, .height = 2, .bitCount = 1}));
  ASSERT_NO_FATAL_FAILURE(extract(builder));
  // A bit count of 0 is no bitmap the loader can make (it stands for JPEG or PNG data).
  expectShapes(bitmaps, ImageKind::Bitmap, {{4, 4, 8, -1}, {2, 2, 1, -1}});
  EXPECT_EQ(icons.Count(), 0);
}

TEST_F(ModuleExtractTest, NothingToFind) {
  ImageItemList none;
  EXPECT_FALSE(LoadModuleIcons(nullptr, icons, standardIcons));
  EXPECT_FALSE(LoadModuleBitmaps(nullptr, bitmaps));
  ImageItem best;
  EXPECT_FALSE(LoadIconGroup(number(1), nullptr, icons, &best));

  ModuleBuilder builder;
  builder.raw(10, number(1), {1, 2, 3});  // data, but no pictures
  ASSERT_NO_FATAL_FAILURE(extract(builder));
  ModuleBuilder empty;
  const test::ModuleHandle loaded(LoadLibraryA(empty.build(dir, "empty.dll")));
  ASSERT_TRUE(loaded);
  const HMODULE module = loaded.get();
  EXPECT_TRUE(LoadModuleIcons(module, icons, standardIcons));
  EXPECT_TRUE(LoadModuleBitmaps(module, bitmaps));
  EXPECT_FALSE(LoadIconGroup(number(1), module, icons, &best));
  EXPECT_EQ(icons.Count() + standardIcons.Count() + bitmaps.Count(), 0);
}

TEST_F(ModuleExtractTest, LoadIconGroupReportsTheBestIcon) {
  ModuleBuilder builder;
  builder
      .iconFile(number(1),
                test::icoFile({test::dibIcon(32, 4), test::dibIcon(32, 32), test::dibIcon(32, 32)}))
      .iconFile(number(2), test::icoFile({test::dibIcon(48, 8)}));
  const test::ModuleHandle loaded(LoadLibraryA(builder.build(dir)));
  ASSERT_TRUE(loaded);
  const HMODULE module = loaded.get();
  ImageItem best;
  ASSERT_TRUE(LoadIconGroup(number(1), module, icons, &best));
  EXPECT_EQ(best.handle, icons.At(1).handle);  // the first of the two 32-bit images
  EXPECT_EQ(best.bitCount, 32);

  // A group without a 32x32 image clears the handle and leaves the other fields alone.
  best.width = 77;
  ASSERT_TRUE(LoadIconGroup(number(2), module, icons, &best));
  EXPECT_EQ(best.handle, 0u);
  EXPECT_EQ(best.width, 77);
  EXPECT_TRUE(LoadIconGroup(number(1), module, icons, nullptr));  // no best wanted
  EXPECT_FALSE(LoadIconGroup(number(3), module, icons, &best));
  EXPECT_EQ(icons.Count(), 7);
}

// Each handle is released once by the list that owns it; the standard icons own none.
TEST_F(ModuleExtractTest, ReleasingEveryHandleLeavesNothingLive) {
  ModuleBuilder builder;
  builder.iconFile(number(1), test::icoFile({test::dibIcon(16, 8), test::dibIcon(32, 8), test::pngIcon(256)}))
      .bitmapFile(number(2), test::bitmapFile({.width = 8, .height = 8, .bitCount = 4}));
  ASSERT_NO_FATAL_FAILURE(extract(builder));
  EXPECT_EQ(LiveObjectCount(), liveAtStart_ + 4);
  ASSERT_EQ(standardIcons.Count(), 1);
  const HICON shared = standardIcons.At(0).handle;
  EXPECT_EQ(test::ReleaseAll(icons, bitmaps), 0);
  EXPECT_EQ(LiveObjectCount(), liveAtStart_);
  EXPECT_FALSE(DestroyIcon(shared));  // already released through icons
}

}  // namespace
}  // namespace glyph
