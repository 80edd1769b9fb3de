/*
 * Builds icon images in memory, some of them damaged on purpose, and checks what decodeIconImage
 * makes of the bytes: a colour bitmap with a 1-bit mask, or an error code. A test describes the
 * image in an IconImageFixture, buildIconImage turns that into bytes, and the decoded rows are
 * compared with the fixture's own vectors, both in stored order, bottom row first. A black and
 * white 1-bit image comes back without a colour bitmap, its mask holding the XOR rows followed by
 * the AND rows. Tests that need icon->color from a 1-bit fixture therefore put red in its palette.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "formats/images/icon_image_decoder.h"
#include "win32/win_types.h"
#include "support/icon_fixtures.h"

namespace glyph {
namespace {

using test::buildIconImage;
using test::IconImageFixture;
using test::patternedIcon;
using test::strideOf;

Result<IconImage> decode(const std::vector<uint8_t>& bytes) {
  return decodeIconImage(ByteView(bytes.data(), bytes.size()));
}

// RgbQuad lists blue, green, red and a reserved byte, so the 255 in third place makes kRed red.
constexpr RgbQuad kBlack{0, 0, 0, 0};
constexpr RgbQuad kWhite{255, 255, 255, 0};
constexpr RgbQuad kRed{0, 0, 255, 0};

// Every depth, at widths that do and do not fill whole 32-bit rows: the colour bitmap and
// the mask keep the stored bytes and the colour table.
TEST(IconImageTest, DecodesEveryDepthWithItsMask) {
  for (uint16_t bpp : std::initializer_list<uint16_t>{1, 4, 8, 16, 24, 32}) {
    // At 1 bit these widths give rows of 4, 4 and 8 bytes: 5 leaves 27 padding bits, 32 leaves
    // none, and 33 spills one pixel into a second 32-bit group. At 24 bits, 5 pixels take 15 bytes
    // and are padded to 16.
    for (int32_t width : {5, 32, 33}) {
      SCOPED_TRACE("bpp " + std::to_string(bpp) + " width " + std::to_string(width));
      // The last argument differs for each pair, such as 2433 for 24 bits at width 33, because
      // every width is below 100.
      IconImageFixture fixture = patternedIcon(width, 3, bpp, bpp * 100u + static_cast<uint32_t>(width));
      if (bpp == 1) fixture.palette = {kRed, kWhite};  // coloured: not monochrome
      auto icon = decode(buildIconImage(fixture));
      ASSERT_TRUE(icon.ok()) << icon.error().message;
      ASSERT_TRUE(icon->color.has_value());
      const Dib& c = *icon->color;
      EXPECT_EQ(c.width, width);
      EXPECT_EQ(c.height, 3);
      EXPECT_EQ(c.bitCount, bpp);
      EXPECT_EQ(c.bits, fixture.colour);
      EXPECT_EQ(c.palette, fixture.palette);
      EXPECT_TRUE(c.masks.isPlain());
      EXPECT_EQ(icon->mask.width, width);
      EXPECT_EQ(icon->mask.height, 3);
      EXPECT_EQ(icon->mask.bitCount, 1);
      EXPECT_EQ(icon->mask.bits, fixture.mask);
      // An icon image stores no colour table for its mask, so the decoder has to supply this one:
      // 0 is black, 1 is white.
      EXPECT_EQ(icon->mask.palette, (std::vector<RgbQuad>{kBlack, kWhite}));
    }
  }
}

TEST(IconImageTest, ColourTableFollowsClrUsed) {
  // biClrUsed 3 at 8 bits: three entries, and the pixels start right behind them.
  IconImageFixture fixture = patternedIcon(4, 2, 8, 7);
  // With a full table of 256 entries assumed, the pixels would be looked for 253 * 4 = 1012 bytes
  // too late.
  fixture.palette.resize(3);
  fixture.clrUsed = 3;
  auto icon = decode(buildIconImage(fixture));
  ASSERT_TRUE(icon.ok()) << icon.error().message;
  EXPECT_EQ(icon->color->palette.size(), 3u);
  EXPECT_EQ(icon->color->bits, fixture.colour);

  // Above 8 bits a colour table announced by biClrUsed is passed over.
  IconImageFixture direct = patternedIcon(4, 2, 24, 8);
  // Two entries put 8 bytes between header and pixels. They must be skipped without being kept:
  // the palette comes back empty, and the bits still start at the first pixel.
  direct.palette = {kRed, kRed};
  direct.clrUsed = 2;
  auto skipped = decode(buildIconImage(direct));
  ASSERT_TRUE(skipped.ok()) << skipped.error().message;
  EXPECT_TRUE(skipped->color->palette.empty());
  EXPECT_EQ(skipped->color->bits, direct.colour);
}

struct MonochromeCase {
  const char* name;
  std::vector<RgbQuad> palette;
  uint32_t clrUsed;
  // When this is false, inverted is not read, since the test moves on after checking the mask's
  // height.
  bool monochrome;
  bool inverted;  // index 0 is white: XOR bits are the stored bits flipped
};

TEST(IconImageTest, MonochromeOnlyForBlackAndWhite) {
  // The order of the two colours is free and the fourth byte of an entry does not count, but both
  // colours must be there and exact: a red of 254 in the white entry already makes the icon a
  // coloured one.
  const MonochromeCase cases[] = {
      {"black, white", {kBlack, kWhite}, 0, true, false},
      {"white, black", {kWhite, kBlack}, 0, true, true},
      {"reserved bytes ignored", {{0, 0, 0, 9}, {255, 255, 255, 9}}, 2, true, false},
      {"black, red", {kBlack, kRed}, 0, false, false},
      {"white, white", {kWhite, kWhite}, 0, false, false},
      {"one entry", {kBlack}, 1, false, false},
      {"almost white", {kBlack, {255, 255, 254, 0}}, 0, false, false},
  };
  for (const MonochromeCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    IconImageFixture fixture = patternedIcon(10, 4, 1, 3);
    fixture.palette = tc.palette;
    fixture.clrUsed = tc.clrUsed;
    auto icon = decode(buildIconImage(fixture));
    ASSERT_TRUE(icon.ok()) << icon.error().message;
    EXPECT_EQ(!icon->color.has_value(), tc.monochrome);
    if (!tc.monochrome) {
      // A coloured icon keeps only the AND rows in its mask, so the mask is as high as the picture
      // and not twice that.
      EXPECT_EQ(icon->mask.height, 4);
      continue;
    }
    const Dib& mask = icon->mask;
    EXPECT_EQ(mask.width, 10);
    EXPECT_EQ(mask.height, 8);
    // Ten pixels at 1 bit round up to 4 bytes, so the 8 rows take 32 bytes. The size is asserted
    // before the loop indexes into them.
    const uint32_t stride = strideOf(1, 10);
    ASSERT_EQ(mask.bits.size(), stride * 8u);
    for (uint32_t y = 0; y < 4; ++y) {
      for (uint32_t x = 0; x < 10; ++x) {
        // The XOR rows come first in the mask, so one index serves both buffers. The leftmost
        // pixel is the high bit: x = 9, y = 2 is byte 2 * 4 + 1 = 9, bit 6.
        const size_t byte = y * stride + x / 8;
        const bool stored = (fixture.colour[byte] >> (7 - x % 8)) & 1;
        const bool xorBit = (mask.bits[byte] >> (7 - x % 8)) & 1;
        // XOR 1 means white.
        EXPECT_EQ(xorBit, tc.inverted ? !stored : stored) << x << "," << y;
      }
    }
    // The AND rows follow the XOR rows (bottom-up: upper half), unchanged.
    EXPECT_TRUE(std::equal(fixture.mask.begin(), fixture.mask.end(), mask.bits.begin() + stride * 4));
  }
}

TEST(IconImageTest, MissingMaskRowsAreOpaque) {
  IconImageFixture fixture = patternedIcon(8, 4, 8, 11);
  const uint32_t maskStride = strideOf(1, 8);
  // The stride is 4, so the mask is cut to nothing, to one whole row, and to 6 bytes, which ends
  // in the middle of the second row.
  for (size_t kept : {size_t{0}, size_t{maskStride}, size_t{maskStride + 2}}) {
    SCOPED_TRACE(kept);
    IconImageFixture cut = fixture;
    cut.mask.resize(kept);
    auto icon = decode(buildIconImage(cut));
    ASSERT_TRUE(icon.ok()) << icon.error().message;
    // A 0 in the AND mask means opaque, so whatever is missing reads as 0. Rows are stored
    // bottom-up, so the bytes that were kept belong to the lowest rows: with 6 kept, bytes 6 to 15
    // are 0.
    std::vector<uint8_t> expected(maskStride * 4u, 0);
    std::copy(cut.mask.begin(), cut.mask.end(), expected.begin());
    EXPECT_EQ(icon->mask.bits, expected);
  }
}

TEST(IconImageTest, AlphaIconWithoutMaskTakesTransparencyFromAlpha) {
  IconImageFixture fixture;
  fixture.width = 3;
  fixture.height = 2;
  fixture.bitCount = 32;
  // Bottom row: opaque, clear, half; top row: clear, opaque, opaque.
  fixture.colour = {1, 2, 3, 255, 4, 5, 6, 0, 7, 8, 9, 128, 0, 0, 0, 0, 10, 11, 12, 255, 13, 14, 15, 255};
  auto icon = decode(buildIconImage(fixture));
  ASSERT_TRUE(icon.ok()) << icon.error().message;
  EXPECT_TRUE(icon->color->hasAlpha);
  // The stride is 4, so bits[0] starts the bottom row and bits[4] the top one. Only alpha 0 sets a
  // mask bit; the pixel with alpha 128 leaves its bit at 0.
  const uint32_t stride = strideOf(1, 3);
  EXPECT_EQ(icon->mask.bits[0], 0x40);       // middle pixel clear
  EXPECT_EQ(icon->mask.bits[stride], 0x80);  // first pixel clear
}

TEST(IconImageTest, AlphaOnlyWhenSomeAlphaByteIsSet) {
  IconImageFixture fixture = patternedIcon(4, 4, 32, 5);
  // The alpha is the fourth byte of each pixel. With all of them 0 the icon would be wholly
  // invisible if they counted as alpha, so they must be taken as unused.
  for (size_t i = 3; i < fixture.colour.size(); i += 4) fixture.colour[i] = 0;
  auto opaque = decode(buildIconImage(fixture));
  ASSERT_TRUE(opaque.ok());
  EXPECT_FALSE(opaque->color->hasAlpha);
  EXPECT_EQ(opaque->mask.bits, fixture.mask);  // the mask decides

  // Byte 7 is the alpha of the second pixel. A single value of 1 is enough to turn the whole
  // picture into one with alpha.
  fixture.colour[7] = 1;
  auto alpha = decode(buildIconImage(fixture));
  ASSERT_TRUE(alpha.ok());
  EXPECT_TRUE(alpha->color->hasAlpha);
}

TEST(IconImageTest, BitFieldMasksAreKept) {
  IconImageFixture fixture = patternedIcon(4, 2, 16, 9);
  fixture.compression = BI_BITFIELDS;
  // Five bits of red, six of green and five of blue. The three masks lie between header and
  // pixels, so the comparison of the bits also shows that their 12 bytes were not taken for
  // pixels. The fourth mask, for alpha, comes back as 0.
  fixture.masks = {0xF800, 0x07E0, 0x001F};
  auto icon = decode(buildIconImage(fixture));
  ASSERT_TRUE(icon.ok()) << icon.error().message;
  EXPECT_EQ(icon->color->masks, (ChannelMasks{0xF800, 0x07E0, 0x001F, 0}));
  EXPECT_EQ(icon->color->bits, fixture.colour);
}

// The colour rows are the boundary: ending exactly with them is accepted (mask missing),
// one byte short is refused, and counts that would wrap are refused.
TEST(IconImageTest, TruncatedColourRowsAreRefused) {
  IconImageFixture fixture = patternedIcon(7, 5, 24, 13);
  // Without a mask the last byte of the image is the last byte of the colour rows, 5 rows of 24
  // bytes, so dropping one byte cuts into them.
  fixture.mask.clear();
  std::vector<uint8_t> exact = buildIconImage(fixture);
  EXPECT_TRUE(decode(exact).ok());
  std::vector<uint8_t> shortByOne(exact.begin(), exact.end() - 1);
  auto refused = decode(shortByOne);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().code, ErrorCode::Truncated);

  IconImageFixture wrap = patternedIcon(7, 5, 8, 13);
  // The product is exactly 2 to the power 32, which would become 0 in 32 bits: the table would
  // seem to take no room and the image would pass.
  wrap.clrUsed = 0x40000000;  // 4 * clrUsed wraps 32 bits
  auto wrapped = decode(buildIconImage(wrap));
  ASSERT_FALSE(wrapped.ok());
  EXPECT_EQ(wrapped.error().code, ErrorCode::Truncated);
}

TEST(IconImageTest, RefusesBrokenHeaders) {
  struct Case {
    const char* name;
    void (*change)(std::vector<uint8_t>&);
    ErrorCode code;
  };
  // Each change overwrites one header field: size at byte 0, width at 4, height at 8, bit count at
  // 14, compression at 16. The stored height covers colour and mask rows together, so 1 leaves no
  // full picture row and 32770 means 16385 rows, one past the limit.
  const Case cases[] = {
      {"header size 39", [](std::vector<uint8_t>& b) { storeU32le(b.data(), 39); }, ErrorCode::Malformed},
      {"header size past end", [](std::vector<uint8_t>& b) { storeU32le(b.data(), 0xFFFFFFF0u); },
       ErrorCode::Malformed},
      {"width 0", [](std::vector<uint8_t>& b) { storeU32le(b.data() + 4, 0); }, ErrorCode::OverLimit},
      {"width negative", [](std::vector<uint8_t>& b) { storeU32le(b.data() + 4, 0xFFFFFFFFu); },
       ErrorCode::OverLimit},
      {"width 16385", [](std::vector<uint8_t>& b) { storeU32le(b.data() + 4, 16385); }, ErrorCode::OverLimit},
      {"height 1", [](std::vector<uint8_t>& b) { storeU32le(b.data() + 8, 1); }, ErrorCode::OverLimit},
      {"height negative", [](std::vector<uint8_t>& b) { storeU32le(b.data() + 8, 0xFFFFFFF8u); },
       ErrorCode::OverLimit},
      {"height 2 * 16385", [](std::vector<uint8_t>& b) { storeU32le(b.data() + 8, 32770); },
       ErrorCode::OverLimit},
      {"bit count 2", [](std::vector<uint8_t>& b) { storeU16le(b.data() + 14, 2); }, ErrorCode::Unsupported},
      {"RLE8", [](std::vector<uint8_t>& b) { storeU32le(b.data() + 16, BI_RLE8); }, ErrorCode::Unsupported},
      {"PNG compression", [](std::vector<uint8_t>& b) { storeU32le(b.data() + 16, BI_PNG); },
       ErrorCode::Unsupported},
      {"bit fields at 8 bits", [](std::vector<uint8_t>& b) { storeU32le(b.data() + 16, BI_BITFIELDS); },
       ErrorCode::Unsupported},
  };
  // The unchanged image must decode, or a refusal below would not show that the changed field
  // caused it.
  const std::vector<uint8_t> good = buildIconImage(patternedIcon(8, 8, 8, 1));
  ASSERT_TRUE(decode(good).ok());
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    std::vector<uint8_t> bytes = good;
    tc.change(bytes);
    auto result = decode(bytes);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, tc.code) << result.error().message;
  }
  // An empty input, one too short for the 4-byte size field, and one that lacks the last byte of
  // the 40-byte header.
  for (size_t size : {size_t{0}, size_t{3}, size_t{39}}) {
    EXPECT_FALSE(decode(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(size))).ok());
  }
}

TEST(IconImageTest, AcceptsTheLargestSideWhenTheDataIsThere) {
  IconImageFixture fixture;
  fixture.width = 16384;
  fixture.height = 1;
  fixture.bitCount = 1;
  // Red keeps this 1-bit icon coloured, so that icon->color exists to be read below.
  fixture.palette = {kRed, kWhite};
  fixture.colour.assign(strideOf(1, 16384), 0x55);
  auto icon = decode(buildIconImage(fixture));
  ASSERT_TRUE(icon.ok()) << icon.error().message;
  EXPECT_EQ(icon->color->width, 16384);
}

}  // namespace
}  // namespace glyph
