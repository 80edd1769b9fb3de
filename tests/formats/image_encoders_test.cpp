// The encoders' refusals and limits, which no picture that loads can reach through the
// writers: pictures whose parts disagree, rows past the colour limit, directories past their
// 16-bit count and 32-bit offsets, sides that a directory entry's byte cannot hold. (What the
// encoders write is checked through the writers, byte for byte and read back by independent
// decoders, in tests/writers.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/bytes/byte_reader.h"
#include "formats/bytes/limits.h"
#include "formats/images/dib_encoder.h"
#include "formats/images/icon_file_encoder.h"
#include "formats/images/icon_image_encoder.h"
#include "support/icon_fixtures.h"

namespace glyph {
namespace {

using test::patternedDib;

IconImage iconOf(Dib colour, Dib mask) { return IconImage{std::move(colour), std::move(mask), {}, {}}; }

TEST(ImageEncodersTest, IconsWhosePartsCannotBeWrittenTogetherAreRefused) {
  struct Case {
    const char* name;
    IconImage icon;
  };
  Dib shortMask = patternedDib(8, 8, 1, 2);
  shortMask.bits.resize(shortMask.bits.size() - 1);
  const Case cases[] = {
      {"a mask of 8 bits", iconOf(patternedDib(8, 8, 8, 1), patternedDib(8, 8, 8, 2))},
      {"a mask with too few bytes", iconOf(patternedDib(8, 8, 8, 1), shortMask)},
      {"a mask narrower than the colour", iconOf(patternedDib(8, 8, 8, 1), patternedDib(7, 8, 1, 2))},
      {"a mask lower than the colour", iconOf(patternedDib(8, 8, 8, 1), patternedDib(8, 7, 1, 2))},
      {"a colour picture of depth 3", iconOf(patternedDib(8, 8, 3, 1), patternedDib(8, 8, 1, 2))},
      {"a monochrome mask of odd height", IconImage{std::nullopt, patternedDib(8, 15, 1, 2), {}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto layout = planIconImage(c.icon, 8);
    ASSERT_FALSE(layout);
    EXPECT_EQ(layout.error().code, ErrorCode::Malformed);
    const auto file = encodeIconFile(c.icon, 8);
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error().code, ErrorCode::Malformed);
  }
  EXPECT_EQ(encodeBitmapFile(patternedDib(8, 8, 3, 1), 8).error().code, ErrorCode::Malformed);
}

// A monochrome icon is half its mask's height and always 1 bit, whatever depth is asked.
TEST(ImageEncodersTest, MonochromeIconIsPlannedAtOneBitAndHalfItsMask) {
  const IconImage icon{std::nullopt, patternedDib(20, 24, 1, 5), {}, {}};
  const auto layout = planIconImage(icon, 32);
  ASSERT_TRUE(layout);
  EXPECT_TRUE(layout->monochrome);
  EXPECT_EQ(layout->width(), 20u);
  EXPECT_EQ(layout->height(), 12u);
  EXPECT_EQ(layout->bitCount(), 1);
  EXPECT_EQ(layout->imageSize(), 40u + 8 + 4 * 12 + 4 * 12);
}

// Rows that end exactly at the colour limit are written; one depth more passes it, and is
// refused before anything is allocated for it.
TEST(ImageEncodersTest, RowsAreLaidOutUpToTheColourLimitAndNoFurther) {
  Dib side = patternedDib(1, 1, 1, 0);
  side.width = static_cast<int32_t>(limits::kMaxImageSide);
  side.height = static_cast<int32_t>(limits::kMaxImageSide);
  side.bits.resize(size_t{side.stride()} * limits::kMaxImageSide);  // left unwritten: only planned

  const auto atLimit = planPackedDib(side, 8);
  ASSERT_TRUE(atLimit);
  EXPECT_EQ(atLimit->rowsSize, limits::kMaxColourBytes);
  EXPECT_EQ(planPackedDib(side, 16).error().code, ErrorCode::OverLimit);
  EXPECT_EQ(encodeBitmapFile(side, 32).error().code, ErrorCode::OverLimit);

  Dib mask = side;
  mask.bits.clear();
  mask.bits.resize(size_t{mask.stride()} * limits::kMaxImageSide);
  const IconImage icon{std::move(side), std::move(mask), {}, {}};
  const auto iconAtLimit = planIconImage(icon, 8);
  ASSERT_TRUE(iconAtLimit) << "the mask comes on top of the limit";
  EXPECT_EQ(iconAtLimit->imageSize(), 1064u + limits::kMaxColourBytes + limits::kMaxColourBytes / 8);
  EXPECT_EQ(planIconImage(icon, 24).error().code, ErrorCode::OverLimit);
}

TEST(ImageEncodersTest, DirectoryOffsetsRunUpToFourGibibytesAndNoFurther) {
  const uint32_t directory = 6 + 2 * 16;
  std::vector<IconFileImage> images = {{16, 16, 8, UINT32_MAX - directory - 100}, {256, 256, 32, 100}};
  const auto fits = encodeIconDirectory(images);
  ASSERT_TRUE(fits);
  ASSERT_EQ(fits->size(), directory);
  EXPECT_EQ(loadU16le(fits->data() + 4), 2);
  EXPECT_EQ(loadU32le(fits->data() + 6 + 12), directory);
  EXPECT_EQ(loadU32le(fits->data() + 22 + 8), 100u);
  EXPECT_EQ(loadU32le(fits->data() + 22 + 12), UINT32_MAX - 100);
  EXPECT_EQ((*fits)[22], 0) << "256 is stored as 0";

  images[1].bytes = 101;  // the file would end one byte past 4 GiB - 1
  EXPECT_EQ(encodeIconDirectory(images).error().code, ErrorCode::OverLimit);
  images[0].bytes = UINT32_MAX;  // an offset that wraps
  EXPECT_EQ(encodeIconDirectory(images).error().code, ErrorCode::OverLimit);

  std::vector<IconFileImage> many(kMaxIconFileImages, IconFileImage{1, 1, 1, 0});
  ASSERT_TRUE(encodeIconDirectory(many));
  many.push_back(IconFileImage{1, 1, 1, 0});
  EXPECT_EQ(encodeIconDirectory(many).error().code, ErrorCode::OverLimit);
}

// A side that fits the entry's byte is stored as it is; 256 and more are stored as 0, never
// as their low 8 bits (313 would read back as 57, 300 as 44, 512 as 0 only by chance).
TEST(ImageEncodersTest, EntrySidesOf256AndMoreAreStoredAsZero) {
  const struct {
    uint32_t side;
    uint8_t stored;
  } cases[] = {{1, 1}, {194, 194}, {255, 255}, {256, 0}, {257, 0}, {300, 0}, {313, 0}, {512, 0}, {16384, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    const std::vector<IconFileImage> images = {{c.side, 16, 8, 10}, {16, c.side, 8, 10}};
    const auto directory = encodeIconDirectory(images);
    ASSERT_TRUE(directory);
    EXPECT_EQ((*directory)[6], c.stored);
    EXPECT_EQ((*directory)[7], 16);
    EXPECT_EQ((*directory)[22], 16);
    EXPECT_EQ((*directory)[23], c.stored);
  }
}

}  // namespace
}  // namespace glyph
