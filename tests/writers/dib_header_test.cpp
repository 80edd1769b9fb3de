/*
 * Checks DibHeader, which keeps a bitmap header and its palette apart and joins them into one
 * block on Pack. A platform call can write into that block; Unpack then copies it back into the
 * fields, while ReleasePacked drops it unread. The palette count is held separately from
 * biClrUsed, and block sizes follow the count. DibHeaderList is checked for holding independent
 * headers.
 */
#include "model/dib_header.h"

#include <gtest/gtest.h>

#include "writers/writer_fixtures.h"

namespace glyph {
namespace {

using wtest::Bytes;
using wtest::get32;

// Copies the block out, because the span points at storage that belongs to the header and ends
// with Unpack or ReleasePacked.
Bytes packedBytes(DibHeader& header) {
  std::span<uint8_t> block = header.Pack();
  return Bytes(block.begin(), block.end());
}

TEST(DibHeaderTest, FreshBufferPacksToFortyBytesHoldingOnlyItsSize) {
  DibHeader header;
  EXPECT_EQ(header.paletteCount(), 0);
  const Bytes block = packedBytes(header);
  ASSERT_EQ(block.size(), 40u);
  EXPECT_EQ(get32(block, 0), 40u);
  for (size_t i = 4; i < block.size(); ++i) EXPECT_EQ(block[i], 0) << "byte " << i;
}

TEST(DibHeaderTest, PackedBlockIsHeaderThenPaletteForEveryCount) {
  for (const int32_t count : {2, 16, 256}) {
    DibHeader header;
    header.header.biWidth = 48;
    header.SetPaletteSize(count);
    for (int32_t i = 0; i < count; ++i) {
      header.palette()[static_cast<size_t>(i)] = RgbQuad{static_cast<uint8_t>(i), 1, 2, 0};
    }
    const Bytes block = packedBytes(header);
    ASSERT_EQ(block.size(), 40u + 4u * static_cast<uint32_t>(count));
    EXPECT_EQ(header.PackedSize(), block.size());
    EXPECT_EQ(get32(block, 4), 48u);
    EXPECT_EQ(get32(block, 32), static_cast<uint32_t>(count)) << "biClrUsed";
    // The last entry begins 4 bytes before the end: with 16 colours at 40 + 4 * 15 = 100 in a
    // block of 104, where the first byte is 15.
    const size_t last = 40 + 4 * static_cast<size_t>(count - 1);
    EXPECT_EQ(block[last], static_cast<uint8_t>(count - 1));
    EXPECT_EQ(block[last + 1], 1);
    EXPECT_EQ(block[last + 2], 2);
  }
}

TEST(DibHeaderTest, PaletteSizesAboveTheLimitChangeNothing) {
  DibHeader header;
  header.SetPaletteSize(16);
  header.palette()[3] = RgbQuad{9, 8, 7, 0};
  // 256 is the largest count accepted. A refused size must leave the count, biClrUsed and the
  // entries already set as they were.
  for (const int32_t refused : {257, -1, INT32_MIN, 100000}) {
    header.SetPaletteSize(refused);
    EXPECT_EQ(header.paletteCount(), 16);
    EXPECT_EQ(header.header.biClrUsed, 16u);
    EXPECT_EQ(header.palette()[3], (RgbQuad{9, 8, 7, 0}));
  }
}

TEST(DibHeaderTest, NewPaletteSizeReplacesTheEntries) {
  DibHeader header;
  header.SetPaletteSize(2);
  header.palette()[0] = RgbQuad{1, 2, 3, 0};
  header.SetPaletteSize(16);
  EXPECT_EQ(header.paletteCount(), 16);
  EXPECT_EQ(header.palette().size(), 16u);
  EXPECT_EQ(header.header.biClrUsed, 16u);
  header.SetPaletteSize(0);
  EXPECT_EQ(header.paletteCount(), 0);
  EXPECT_TRUE(header.palette().empty());
  EXPECT_EQ(header.header.biClrUsed, 0u);
  EXPECT_EQ(packedBytes(header).size(), 40u);
}

TEST(DibHeaderTest, UnpackTakesBackWhatThePlatformWroteButKeepsTheCount) {
  DibHeader header;
  header.SetPaletteSize(16);
  std::span<uint8_t> block = header.Pack();
  ASSERT_EQ(block.size(), 104u);
  // As a platform call would: new width, biClrUsed 0, a colour in the last entry.
  storeU32le(block.data() + 4, 77);
  storeU32le(block.data() + 32, 0);
  // Entry 15 starts at 40 + 15 * 4 = 100, and its bytes run blue, green, red, reserved, so these
  // two set blue and red.
  block[100] = 0x11;
  block[102] = 0x33;
  header.Unpack();
  EXPECT_TRUE(header.packed().empty());
  EXPECT_EQ(header.header.biWidth, 77);
  EXPECT_EQ(header.header.biClrUsed, 0u);
  // Had the count been taken from the block, the 0 written to biClrUsed would have lost all 16
  // entries.
  EXPECT_EQ(header.paletteCount(), 16);
  EXPECT_EQ(header.palette()[15], (RgbQuad{0x11, 0, 0x33, 0}));
  EXPECT_EQ(packedBytes(header).size(), 104u) << "sizes follow the count, not biClrUsed";
}

TEST(DibHeaderTest, ReleasePackedDropsTheBlockWithoutCopyingBack) {
  DibHeader header;
  std::span<uint8_t> block = header.Pack();
  storeU32le(block.data() + 4, 5);
  header.ReleasePacked();
  EXPECT_TRUE(header.packed().empty());
  // The 5 written into the block never reaches the field, which keeps its initial 0.
  EXPECT_EQ(header.header.biWidth, 0);
}

TEST(DibHeaderTest, CopyOwnsItsPaletteAndHasNoBlock) {
  DibHeader original;
  original.header.biBitCount = 4;
  original.SetPaletteSize(16);
  original.palette()[0] = RgbQuad{1, 1, 1, 0};
  ASSERT_FALSE(original.Pack().empty());

  // Copied while the original holds a packed block: the copy starts without one, and changing its
  // palette must touch neither the original's entries nor its block.
  DibHeader copy(original);
  EXPECT_TRUE(copy.packed().empty());
  EXPECT_EQ(copy.header.biBitCount, 4);
  EXPECT_EQ(copy.paletteCount(), 16);
  copy.palette()[0] = RgbQuad{9, 9, 9, 0};
  copy.SetPaletteSize(2);
  EXPECT_EQ(original.paletteCount(), 16);
  EXPECT_EQ(original.palette()[0], (RgbQuad{1, 1, 1, 0}));
  EXPECT_FALSE(original.packed().empty());

  DibHeader assigned;
  // The target is packed first, since assignment must also drop a block that was built from its
  // old header.
  ASSERT_FALSE(assigned.Pack().empty());
  assigned = original;
  EXPECT_TRUE(assigned.packed().empty());
  EXPECT_EQ(assigned.paletteCount(), 16);
}

TEST(DibHeaderListTest, IsSizedOnceToFreshHeaders) {
  DibHeaderList list;
  EXPECT_EQ(list.Count(), 0);
  list.SetSize(3);
  ASSERT_EQ(list.Count(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(list.At(i).header.biSize, 40u);
    EXPECT_EQ(list.At(i).paletteCount(), 0);
  }
  list.At(1).SetPaletteSize(256);
  EXPECT_EQ(list.At(0).paletteCount(), 0);
  // 40 + 256 * 4 = 1064; the neighbour's count of 0 shows that the headers share no palette.
  EXPECT_EQ(list.At(1).PackedSize(), 1064u);
}

}  // namespace
}  // namespace glyph
