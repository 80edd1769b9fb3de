/*
 * Checks the edges where byte access and size arithmetic could go wrong: windows into a buffer,
 * little-endian reads that run out of bytes, and 64-bit sums and products that would wrap.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "formats/bytes/byte_reader.h"
#include "formats/bytes/checked_math.h"

namespace glyph {
namespace {

TEST(ByteViewTest, SubviewBoundaryTriple) {
  std::vector<uint8_t> data(16, 0);
  ByteView view(data.data(), data.size());
  EXPECT_TRUE(view.subview(8, 8).ok());  // ends exactly at the end
  auto past = view.subview(8, 9);        // one byte past
  ASSERT_FALSE(past.ok());
  EXPECT_EQ(past.error().code, ErrorCode::OutOfRange);
  // Plain 64-bit addition would turn 8 + (UINT64_MAX - 4) into 3, well inside the 16 bytes, so
  // adding offset and length and comparing is not enough.
  EXPECT_FALSE(view.subview(8, UINT64_MAX - 4).ok());  // a length that would wrap
  EXPECT_FALSE(view.subview(UINT64_MAX, 2).ok());
  EXPECT_TRUE(view.subview(16, 0).ok());
}

TEST(ByteReaderTest, ReadsLittleEndianAndStopsAtEnd) {
  const std::vector<uint8_t> data = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFF};
  ByteReader reader(ByteView(data.data(), data.size()));
  EXPECT_EQ(*reader.u16le(), 0x1234);
  EXPECT_EQ(*reader.u32le(), 0x12345678u);
  auto tooLong = reader.u16le();
  ASSERT_FALSE(tooLong.ok());
  EXPECT_EQ(tooLong.error().code, ErrorCode::Truncated);
  EXPECT_EQ(reader.position(), 6u);  // a failed read does not move the cursor
  EXPECT_EQ(*reader.u8(), 0xFF);
}

TEST(CheckedMathTest, RefusesWrapAround) {
  constexpr uint64_t max = std::numeric_limits<uint64_t>::max();
  EXPECT_EQ(checkedAdd<uint64_t>(max - 1, 1), max);
  EXPECT_FALSE(checkedAdd<uint64_t>(max, 1).has_value());
  EXPECT_EQ(checkedMul<uint64_t>(0, max), 0u);
  EXPECT_FALSE(checkedMul<uint64_t>(max / 2 + 1, 2).has_value());
  // A row's bits are rounded up to whole 32-bit words: 24 x 3 = 72 bits become 96, which is 12
  // bytes, and 33 bits become 64, which is 8.
  EXPECT_EQ(checkedStride(24, 3), 12u);
  EXPECT_EQ(checkedStride(1, 32), 4u);
  EXPECT_EQ(checkedStride(1, 33), 8u);
  EXPECT_FALSE(checkedStride(32, max / 8).has_value());
}

}  // namespace
}  // namespace glyph
