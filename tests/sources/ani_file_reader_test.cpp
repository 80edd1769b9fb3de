// Animated cursors as pictures: each picture of each frame of an .ani file, or of a module's
// RT_ANICURSOR and RT_ANIICON resources, an item of kind Cursor in one group per animation,
// with its frame and the rate of the first step that shows it; broken frames left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/modules/resource_types.h"
#include "sources/ani_file_reader.h"
#include "sources/module_fixtures.h"
#include "sources/module_icons.h"
#include "support/ani_builder.h"
#include "support/ico_builder.h"
#include "support/module_builder.h"
#include "support/module_fixture.h"
#include "support/resource_bombs.h"
#include "support/temp_dir.h"
#include "win32/images/image_handles.h"

namespace glyph {
namespace {

using test::Bytes;

// A cursor file of side x side 8-bit images, each with its hotspot.
Bytes cursorFrame(std::vector<std::pair<int, std::pair<uint16_t, uint16_t>>> images) {
  std::vector<test::IcoEntry> entries;
  for (const auto& [side, hotspot] : images) {
    // The reference is good only until the next emplace_back, so each entry is filled within its
    // own turn.
    test::IcoEntry& entry = entries.emplace_back();
    entry.image = test::dibIconImage(side, 8);
    // The field is one byte, so a side of 256 would be stored as 0.
    entry.width = entry.height = static_cast<uint8_t>(side);
    // A cursor file has the same entry layout as an icon file, but keeps the hotspot's x and y
    // where an icon has its planes and bit count.
    entry.planes = hotspot.first;
    entry.bitCount = hotspot.second;
  }
  // The 2 is the file type that marks cursors; icons have 1.
  return test::buildIcoFile(entries, 2);
}

class AniFileReader : public test::ModuleTest {
 protected:
  // Runs after each test. The handles in both lists are released first, and only then can the
  // number of live objects be compared with the one at the start; a picture that the loaders made
  // but did not put in a list shows up as a difference.
  void TearDown() override {
    EXPECT_EQ(test::ReleaseAll(cursors, bitmaps), 0);
    EXPECT_EQ(LiveObjectCount(), objectsBefore);
    test::ModuleTest::TearDown();
  }

  // Set while the fixture is constructed, before the test body loads anything.
  size_t objectsBefore = LiveObjectCount();
  test::TempDir dir;
  ImageItemList cursors, bitmaps;
};

TEST_F(AniFileReader, EachFramesPicturesAreCursorsOfOneGroupWithTheirFrameAndRate) {
  // Frame 0: a cursor file of two images; frame 1: an icon file. Steps 1, 0, 1 at 7, 5, 9.
  const std::string path = dir.write("busy.ani", test::aniFile({cursorFrame({{32, {3, 30}}, {16, {1, 2}}}),
                                                                test::icoFile({test::dibIcon(24, 4)})},
                                                               {1, 0, 1}, {7, 5, 9}));
  // A cursor before it: the animation takes the next group number.
  cursors.Append(ImageItem{});
  // The next group number follows from the item already in the list, so the animation must become
  // group 5.
  cursors.Back().groupIndex = 4;
  std::string why;
  ASSERT_TRUE(ReadAniFile(path, cursors, &why)) << why;
  ASSERT_EQ(cursors.Count(), 4);
  struct Expected {
    uint16_t side, hotspotX, hotspotY;
    int32_t frame;
    uint32_t rate;
  };
  // The rate is that of the first step showing the frame. Frame 0 is first shown by step 1, at
  // rate 5; frame 1 by step 0, at rate 7, and its later step at rate 9 does not count. The
  // pictures of the icon file have no hotspot and get 0, 0.
  const Expected expected[] = {{32, 3, 30, 0, 5}, {16, 1, 2, 0, 5}, {24, 0, 0, 1, 7}};
  // Item 0 is the cursor put in beforehand, so the animation's pictures start at index 1.
  for (int32_t i = 0; i < 3; ++i) {
    const ImageItem& item = cursors.At(i + 1);
    SCOPED_TRACE(i);
    EXPECT_EQ(item.kind, ImageKind::Cursor);
    EXPECT_NE(item.handle, 0u);
    EXPECT_EQ(item.width, expected[i].side);
    EXPECT_EQ(item.hotspotX, expected[i].hotspotX);
    EXPECT_EQ(item.hotspotY, expected[i].hotspotY);
    EXPECT_EQ(item.origin.animationFrame, expected[i].frame);
    EXPECT_EQ(item.origin.frameRate, expected[i].rate);
    // Counts through all pictures of the animation and does not start again with each frame: frame
    // 1's only picture has index 2.
    EXPECT_EQ(item.origin.indexInGroup, i);
    // No resource type, because the animation came from a file and not from a module.
    EXPECT_EQ(item.origin.resourceType, 0);
    EXPECT_EQ(item.groupIndex, 5);
    EXPECT_EQ(item.SourcePath(), path);
  }
  EXPECT_EQ(cursors.At(3).bitCount, 4);
}

TEST_F(AniFileReader, ABrokenFrameIsLeftOutWithANoteAndTheSoundOnesKept) {
  Bytes broken = test::icoFile({test::dibIcon(16, 8)});
  // The image starts at byte 22, behind the 6-byte file header and one 16-byte entry. Overwriting
  // its first 4 bytes spoils the image while the entry that points to it stays intact.
  std::fill(broken.begin() + 22, broken.begin() + 26, 0xEE);  // its image header
  const std::string path = dir.write("half.ani", test::aniFile({cursorFrame({{16, {0, 0}}}), broken,
                                                                cursorFrame({{32, {5, 5}}})}));
  LoadBudget budget;
  budget.BeginFile(path);
  // The reason is optional: null is passed here, and the broken frame is reported through the
  // budget.
  ASSERT_TRUE(ReadAniFile(path, cursors, nullptr, &budget));
  ASSERT_EQ(cursors.Count(), 2);
  EXPECT_EQ(cursors.At(0).origin.animationFrame, 0);
  // Frames keep the number they have in the file, so the one left out leaves a gap: 0, then 2.
  EXPECT_EQ(cursors.At(1).origin.animationFrame, 2);
  EXPECT_EQ(cursors.At(1).origin.frameRate, 10u) << "the header's rate, without a rate chunk";
  ASSERT_EQ(budget.failedPictures().size(), 1u);
  EXPECT_EQ(budget.failedPictures()[0].count, 1);
  // Messages count from 1, so the frame at index 1 is called frame 2.
  EXPECT_NE(budget.failedPictures()[0].first.message.find("frame 2, image 1: "), std::string::npos)
      << budget.failedPictures()[0].first.message;
}

TEST_F(AniFileReader, WhatIsNoAnimatedCursorIsRefusedWithItsReason) {
  const Bytes whole = test::aniFile({cursorFrame({{16, {0, 0}}})});
  test::AniHeaderFields oneFrame;
  // The header announces one frame and one step, but in the "no frames" case no frame data follows
  // it.
  oneFrame.frames = oneFrame.steps = 1;
  const struct {
    const char* name;
    Bytes bytes;
    const char* reason;
  } cases[] = {
      {"wave", test::riffFile(test::riffChunk("fmt ", Bytes(16)), "WAVE"), "WAVE"},
      {"no frames", test::riffFile(test::aniHeaderChunk(oneFrame)), "fram"},
      {"cut short", Bytes(whole.begin(), whole.end() - 20), "run past the end of the file"},
  };
  // All cases share one list. A refused file must add nothing, and an item left behind by one case
  // would also spoil the count in the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_FALSE(ReadAniFile(dir.write("bad.ani", c.bytes), cursors, &why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_EQ(cursors.Count(), 0);
  }
}

TEST_F(AniFileReader, AnimatedResourcesOfAModuleAreGroupsAfterItsCursorGroups) {
  const Bytes ani = test::aniFile({cursorFrame({{16, {2, 3}}}), cursorFrame({{16, {4, 5}}})}, {}, {6, 8});
  test::ModuleBuilder builder;
  // Numbers 7 and 3 hold the same animation, once as RT_ANICURSOR and once, through the extra
  // true, as RT_ANIICON. Number 9 is 40 bytes of text in place of an animation.
  builder.cursorFile(ResourceName::Number(1), cursorFrame({{32, {1, 1}}}))
      .aniCursorFile(ResourceName::Number(7), ani)
      .aniCursorFile(ResourceName::Number(3), ani, true)
      .raw(RT_ANICURSOR, ResourceName::Number(9), Bytes(40, 'x'));
  const test::ModuleHandle module(LoadLibraryA(builder.build(dir)));
  ASSERT_NE(module.get(), nullptr);
  LoadBudget budget;
  // Still cursors are loaded first, and the animated ones then continue the group numbers in the
  // same list. With the two calls swapped, the groups expected below would not match.
  ASSERT_TRUE(LoadModuleCursors(module.get(), cursors, &budget));
  ASSERT_TRUE(LoadModuleAnimatedCursors(module.get(), cursors, &budget));
  // One still cursor plus two frames from each of the two sound animations; number 9 adds none,
  // yet the call still succeeds.
  ASSERT_EQ(cursors.Count(), 5);
  // The cursor group, then RT_ANICURSOR 7, then RT_ANIICON 3; the resource that is none is noted.
  const int32_t groups[] = {0, 1, 1, 3, 3};  // #9, which gives nothing, takes 2
  const uint16_t types[] = {RT_CURSOR, RT_ANICURSOR, RT_ANICURSOR, RT_ANIICON, RT_ANIICON};
  for (int32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cursors.At(i).groupIndex, groups[i]);
    EXPECT_EQ(cursors.At(i).origin.resourceType, types[i]);
  }
  // Index 2 is the second frame of animation 7, hence the hotspot x of 4 and the rate of 8 rather
  // than 2 and 6.
  EXPECT_EQ(cursors.At(2).origin.group.number, 7);
  EXPECT_EQ(cursors.At(2).hotspotX, 4);
  EXPECT_EQ(cursors.At(2).origin.frameRate, 8u);
  EXPECT_EQ(cursors.At(4).origin.group.number, 3);
  ASSERT_EQ(budget.failedPictures().size(), 1u);
  EXPECT_NE(budget.failedPictures()[0].first.message.find("animated cursor #9: "), std::string::npos)
      << budget.failedPictures()[0].first.message;
}

// Resources that name one animation share one copy of its bytes: many names cannot make
// many copies of a large payload.
TEST_F(AniFileReader, ResourcesNamingOneAnimationShareOneCopy) {
  const Bytes ani = test::aniFile({cursorFrame({{16, {2, 3}}}), cursorFrame({{16, {4, 5}}})}, {}, {6, 8});
  const test::ModuleHandle module(LoadLibraryA(dir.write("shared.dll",
                                                         test::moduleOfSharedAnimations(ani, 50))));
  ASSERT_NE(module.get(), nullptr);
  LoadBudget budget;
  ASSERT_TRUE(LoadModuleAnimatedCursors(module.get(), cursors, &budget));
  // Fifty resources with two frames of one picture each.
  ASSERT_EQ(cursors.Count(), 100);
  const IconImage* first = FindIcon(cursors.At(0).handle);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->animation, nullptr);
  // Compares addresses, not contents: equal bytes held in separate copies would fail.
  for (const ImageItem& item : cursors) EXPECT_EQ(FindIcon(item.handle)->animation, first->animation);
  // Groups count from 0, so the fiftieth is 49. Sharing the bytes does not merge the resources,
  // each of which stays a group of its own.
  EXPECT_EQ(cursors.Back().groupIndex, 49);
}

}  // namespace
}  // namespace glyph
