/*
 * Checks the setters of a single image item and what happens when it is copied. The bit count is
 * derived from a number of colours, and the source path lives in a fixed buffer inside the item,
 * so the tests concentrate on its limits: a path that just fits, one that must be cut, and a
 * buffer without a terminator. The last test shows that a copy keeps its own path while carrying
 * the same handle.
 */
#include "model/image_item.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace glyph {
namespace {

TEST(ImageItemTest, BitCountFromColors) {
  struct Case {
    int32_t colors;
    uint16_t bitCount;
  };
  // Only exactly 2, 16 and 256 colours have a smaller bit count; 0, negative and other values give
  // 32. INT32_MIN is included because it has no positive counterpart in 32 bits.
  const Case cases[] = {{2, 1},  {16, 4},     {256, 8}, {0, 32},    {8, 32},
                        {4, 32}, {65536, 32}, {-1, 32}, {-256, 32}, {INT32_MIN, 32}};
  for (const Case& c : cases) {
    ImageItem item;
    // A value that no case expects, so a setter that left the field alone would be noticed.
    item.bitCount = 99;
    item.SetBitCountFromColors(c.colors);
    EXPECT_EQ(item.bitCount, c.bitCount) << "colours " << c.colors;
  }
}

TEST(ImageItemTest, SourcePathKeptWhole) {
  ImageItem item;
  EXPECT_EQ(item.SourcePath(), "");
  const std::string exact(limits::kMaxPathBytes, 'a');
  item.SetSourcePath(exact);
  EXPECT_EQ(item.SourcePath(), exact);
  item.SetSourcePath("/tmp/短.dll");
  EXPECT_EQ(item.SourcePath(), "/tmp/短.dll");
}

TEST(ImageItemTest, LongSourcePathCutAtCharacterBoundary) {
  // "图" is three bytes. Byte 259 (the first that does not fit) falls inside or at the start
  // of a character for each padding; the cut must never split one.
  for (size_t pad = 0; pad < 3; ++pad) {
    std::string path(pad, 'x');
    while (path.size() < 300) path += "图";
    ImageItem item;
    item.SetSourcePath(path);
    const std::string_view kept = item.SourcePath();
    EXPECT_LE(kept.size(), limits::kMaxPathBytes);
    // Fewer than 3 bytes may be lost. With a limit of 259 bytes, padding of 0, 1 and 2 keeps 258,
    // 259 and 257 bytes, each of them the padding plus whole characters.
    EXPECT_GT(kept.size(), limits::kMaxPathBytes - 3);
    EXPECT_EQ((kept.size() - pad) % 3, 0u) << "pad " << pad;
    EXPECT_EQ(path.compare(0, kept.size(), kept), 0);
  }
}

TEST(ImageItemTest, SourcePathNeverReadsPastBuffer) {
  ImageItem item;
  // Without a zero in the buffer, the length must stop at the buffer's size and not run on into
  // the fields behind it.
  std::memset(item.sourcePath, 'z', sizeof item.sourcePath);  // terminator overwritten
  EXPECT_EQ(item.SourcePath().size(), sizeof item.sourcePath);
}

TEST(ImageItemTest, CopiesShareHandleAndFields) {
  ImageItem item;
  item.handle = 7;
  item.kind = ImageKind::Icon;
  item.width = 256;
  item.SetSourcePath("/a/b.dll");
  ImageItem copy;
  copy = item;
  // Changes the original after the copy was made; the copy's path must not follow it.
  item.SetSourcePath("/c");
  EXPECT_EQ(copy.handle, 7u);
  EXPECT_EQ(copy.kind, ImageKind::Icon);
  EXPECT_EQ(copy.width, 256);
  EXPECT_EQ(copy.SourcePath(), "/a/b.dll");
}

}  // namespace
}  // namespace glyph
