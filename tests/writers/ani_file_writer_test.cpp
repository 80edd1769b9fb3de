// A group of animated cursor frames written as an animated cursor file: as read while the
// whole animation is there; otherwise the frames that are, with the steps that show them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/images/ani_file_decoder.h"
#include "model/icon_from_bits.h"
#include "sources/ani_file_reader.h"
#include "sources/module_fixtures.h"
#include "support/ani_builder.h"
#include "support/ico_builder.h"
#include "support/temp_dir.h"
#include "win32/images/image_handles.h"
#include "writers/ani_file_writer.h"

namespace glyph {
namespace {

using test::Bytes;

Bytes cursorFrame(int side, uint16_t x, uint16_t y) {
  test::IcoEntry entry;
  entry.image = test::dibIconImage(side, 8);
  entry.width = entry.height = static_cast<uint8_t>(side);
  entry.planes = x;
  entry.bitCount = y;
  return test::buildIcoFile({entry}, 2);
}

Bytes bytesOf(ByteView view) { return Bytes(view.data(), view.data() + view.size()); }

class AniFileWriter : public testing::Test {
 protected:
  void SetUp() override {
    frames = {cursorFrame(16, 1, 2), cursorFrame(32, 3, 4), test::icoFile({test::dibIcon(24, 8)})};
    Bytes ani = test::aniFile(frames, {0, 1, 2, 1}, {5, 6, 7, 8});
    ASSERT_TRUE(ReadAniFile(dir.write("a.ani", ani), cursors));
    ASSERT_EQ(cursors.Count(), 3);
  }
  void TearDown() override {
    for (const ImageItem& item : cursors) DestroyIcon(item.handle);
    EXPECT_EQ(LiveObjectCount(), objectsBefore);
  }
  AniFile decoded(const ImageItemList& group) {
    written = AnimatedCursorFileData(group).value();
    return decodeAniFile(ByteView(written.data(), written.size())).value();
  }

  size_t objectsBefore = LiveObjectCount();
  test::TempDir dir;
  std::vector<Bytes> frames;
  ImageItemList cursors;
  Bytes written;
};

TEST_F(AniFileWriter, TheWholeAnimationIsWrittenAsReadAndItsSizeIsKnownBeforehand) {
  EXPECT_TRUE(IsAnimationGroup(cursors));
  const AniFile file = decoded(cursors);
  ASSERT_EQ(file.frames.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(bytesOf(file.frames[i]), frames[i]) << i;
  EXPECT_EQ(file.steps, (std::vector<AniStep>{{0, 5}, {1, 6}, {2, 7}, {1, 8}}));
  EXPECT_EQ(AnimatedCursorFileBytes(cursors).value().least, written.size());
  const std::string path = dir.file("out.ani");
  ASSERT_TRUE(WriteAnimatedCursorFile(cursors, path).ok);
  EXPECT_EQ(test::readFile(path), written);
}

TEST_F(AniFileWriter, FramesLeftOutTakeTheirStepsAlongAndPicturesMadeAnewAreCursorFiles) {
  // Frame 0 was not read: frames 1 and 2 remain, with the three steps that show them.
  ImageItemList partial;
  partial.Append(cursors.At(1));
  partial.Append(cursors.At(2));
  AniFile file = decoded(partial);
  ASSERT_EQ(file.frames.size(), 2u);
  EXPECT_EQ(bytesOf(file.frames[0]), frames[1]);
  EXPECT_EQ(file.steps, (std::vector<AniStep>{{0, 6}, {1, 7}, {0, 8}}));

  // A frame whose picture is no longer the one read becomes a cursor file of that picture with
  // its hotspot; the other frame keeps its stored bytes.
  ImageItem remade = cursors.At(0);
  remade.handle = IconFromBits(frames[0].data() + 22, static_cast<uint32_t>(frames[0].size() - 22));
  ASSERT_NE(remade.handle, 0u);
  remade.hotspotX = 9;
  ImageItemList changed;
  changed.Append(remade);
  changed.Append(cursors.At(1));
  file = decoded(changed);
  DestroyIcon(remade.handle);
  ASSERT_EQ(file.frames.size(), 2u);
  const Bytes first = bytesOf(file.frames[0]);
  EXPECT_EQ(test::get16(first, 2), 2);
  EXPECT_EQ(test::get16(first, 10), 9);
  EXPECT_EQ(bytesOf(file.frames[1]), frames[1]);
  EXPECT_EQ(file.steps, (std::vector<AniStep>{{0, 5}, {1, 6}, {1, 8}})) << "the frames keep their steps";

  EXPECT_FALSE(AnimatedCursorFileData(ImageItemList{}));
}

}  // namespace
}  // namespace glyph
