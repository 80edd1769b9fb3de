// Icons and bitmaps as straight RGBA: where alpha comes from, and what becomes of the colour
// under a set mask.
#include <gtest/gtest.h>

#include <array>

#include "formats/images/dib_convert.h"
#include "formats/images/icon_composite.h"

namespace glyph {
namespace {

using Rgba = std::array<uint8_t, 4>;

Rgba at(const RgbaPixels& p, uint32_t x, uint32_t y) {
  const uint8_t* px = p.row(y) + size_t{x} * 4;
  return {px[0], px[1], px[2], px[3]};
}

// A 1-bit mask of width x height from top-down rows of '0' / '1'.
Dib maskOf(const std::vector<std::string>& topDown) {
  Dib mask;
  mask.width = static_cast<int32_t>(topDown.front().size());
  mask.height = static_cast<int32_t>(topDown.size());
  mask.bitCount = 1;
  mask.palette = {RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0}};
  mask.bits.assign(size_t{mask.stride()} * topDown.size(), 0);
  for (size_t y = 0; y < topDown.size(); ++y) {
    uint8_t* row = mask.bits.data() + (topDown.size() - 1 - y) * mask.stride();
    for (size_t x = 0; x < topDown[y].size(); ++x) {
      if (topDown[y][x] == '1') row[x / 8] = static_cast<uint8_t>(row[x / 8] | (0x80 >> (x % 8)));
    }
  }
  return mask;
}

// A 32-bit colour image from top-down BGRA pixels.
Dib colour32(uint32_t width, const std::vector<Rgba>& bgraTopDown, bool hasAlpha) {
  Dib dib;
  dib.width = static_cast<int32_t>(width);
  dib.height = static_cast<int32_t>(bgraTopDown.size() / width);
  dib.bitCount = 32;
  dib.hasAlpha = hasAlpha;
  dib.bits.resize(bgraTopDown.size() * 4);
  for (size_t i = 0; i < bgraTopDown.size(); ++i) {
    const size_t y = i / width, x = i % width;
    std::copy(bgraTopDown[i].begin(), bgraTopDown[i].end(),
              dib.bits.begin() +
                  static_cast<std::ptrdiff_t>(((static_cast<size_t>(dib.height) - 1 - y) * width + x) * 4));
  }
  return dib;
}

TEST(IconComposite, MaskGivesAlphaAndColourUnderItIsDropped) {
  // 4 pixels in a row at 4 bits: black, red, white, blue; masks 0 1 1 1 / 0 0 0 0.
  Dib colour;
  colour.width = 4;
  colour.height = 2;
  colour.bitCount = 4;
  colour.palette = {RgbQuad{0, 0, 0, 0}, RgbQuad{0, 0, 255, 0}, RgbQuad{255, 255, 255, 0},
                    RgbQuad{255, 0, 0, 0}};
  colour.bits = {0x01, 0x23, 0, 0,   // bottom row
                 0x01, 0x23, 0, 0};  // top row
  IconImage icon{colour, maskOf({"0111", "0000"}), {}, {}};
  auto picture = compositeIcon(icon);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->width, 4u);
  ASSERT_EQ(picture->height, 2u);
  EXPECT_EQ(at(*picture, 0, 0), (Rgba{0, 0, 0, 255})) << "mask 0: the colour, opaque";
  EXPECT_EQ(at(*picture, 1, 0), (Rgba{0, 0, 0, 0})) << "red under the mask: transparent";
  EXPECT_EQ(at(*picture, 2, 0), (Rgba{0, 0, 0, 0})) << "white under the mask, above 1 bit: transparent";
  EXPECT_EQ(at(*picture, 3, 0), (Rgba{0, 0, 0, 0})) << "blue under the mask: transparent";
  for (uint32_t x = 0; x < 4; ++x) EXPECT_EQ(at(*picture, x, 1)[3], 255) << x;
  EXPECT_EQ(at(*picture, 1, 1), (Rgba{255, 0, 0, 255}));

  // The same with a black pixel under the mask: transparent.
  icon.mask = maskOf({"1000", "0000"});
  picture = compositeIcon(icon);
  ASSERT_TRUE(picture);
  EXPECT_EQ(at(*picture, 0, 0), (Rgba{0, 0, 0, 0}));
}

TEST(IconComposite, OneBitColourImagesKeepTheirWhiteStrokesBlack) {
  // 1 bit, palette navy and white: navy, white, navy, white; masks 0 0 1 1.
  Dib colour;
  colour.width = 4;
  colour.height = 1;
  colour.bitCount = 1;
  colour.palette = {RgbQuad{128, 0, 0, 0}, RgbQuad{255, 255, 255, 0}};
  colour.bits = {0x50, 0, 0, 0};
  auto picture = compositeIcon(IconImage{colour, maskOf({"0011"}), {}, {}});
  ASSERT_TRUE(picture);
  EXPECT_EQ(at(*picture, 0, 0), (Rgba{0, 0, 128, 255}));
  EXPECT_EQ(at(*picture, 1, 0), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(at(*picture, 2, 0), (Rgba{0, 0, 0, 0})) << "navy under the mask: transparent";
  EXPECT_EQ(at(*picture, 3, 0), (Rgba{0, 0, 0, 255})) << "white under the mask: an inverting stroke, black";

  // Near-white is not white: transparent like any other colour.
  colour.palette[1] = RgbQuad{254, 255, 255, 0};
  picture = compositeIcon(IconImage{colour, maskOf({"0011"}), {}, {}});
  ASSERT_TRUE(picture);
  EXPECT_EQ(at(*picture, 3, 0), (Rgba{0, 0, 0, 0}));
}

TEST(IconComposite, MonochromeIconsAreBlackWhiteAndTransparent) {
  // Bottom-up the XOR rows come first: top-down the AND rows, then the XOR rows.
  IconImage icon{std::nullopt, maskOf({"0011", "0101"}), {}, {}};
  auto picture = compositeIcon(icon);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->width, 4u);
  ASSERT_EQ(picture->height, 1u);
  EXPECT_EQ(at(*picture, 0, 0), (Rgba{0, 0, 0, 255}));        // AND 0, XOR 0: black
  EXPECT_EQ(at(*picture, 1, 0), (Rgba{255, 255, 255, 255}));  // AND 0, XOR 1: white
  EXPECT_EQ(at(*picture, 2, 0), (Rgba{0, 0, 0, 0}));          // AND 1, XOR 0: transparent
  EXPECT_EQ(at(*picture, 3, 0), (Rgba{0, 0, 0, 255}));        // AND 1, XOR 1: inverts; black on white

  IconImage odd{std::nullopt, maskOf({"01", "01", "01"}), {}, {}};
  EXPECT_FALSE(compositeIcon(odd)) << "a monochrome mask of odd height";
}

TEST(IconComposite, AlphaIconsKeepTheirAlphaAndIgnoreTheMask) {
  const Dib colour = colour32(2, {{10, 20, 30, 0}, {40, 50, 60, 128}}, true);
  auto picture = compositeIcon(IconImage{colour, maskOf({"01"}), {}, {}});
  ASSERT_TRUE(picture);
  EXPECT_EQ(at(*picture, 0, 0), (Rgba{30, 20, 10, 0})) << "the colour under alpha 0 is kept";
  EXPECT_EQ(at(*picture, 1, 0), (Rgba{60, 50, 40, 128}));

  // 32 bits without alpha (the fourth byte 0 everywhere): the mask decides.
  const Dib plain = colour32(2, {{10, 20, 30, 0}, {0, 0, 0, 0}}, false);
  picture = compositeIcon(IconImage{plain, maskOf({"01"}), {}, {}});
  ASSERT_TRUE(picture);
  EXPECT_EQ(at(*picture, 0, 0), (Rgba{30, 20, 10, 255}));
  EXPECT_EQ(at(*picture, 1, 0), (Rgba{0, 0, 0, 0}));
}

TEST(IconComposite, AMaskThatDoesNotFitLeavesThePictureOpaque) {
  const Dib colour = colour32(2, {{0, 0, 0, 0}, {0, 0, 0, 0}}, false);
  Dib broken = maskOf({"11"});
  broken.bits.clear();
  auto picture = compositeIcon(IconImage{colour, broken, {}, {}});
  ASSERT_TRUE(picture);
  EXPECT_EQ(at(*picture, 0, 0)[3], 255);
  EXPECT_EQ(at(*picture, 1, 0)[3], 255);
  Dib ill = colour;
  ill.bits.resize(3);
  EXPECT_FALSE(compositeIcon(IconImage{ill, maskOf({"00"}), {}, {}}));
}

TEST(BitmapPixels, AlphaOnlyWhereTheBitmapCarriesIt) {
  // 32 bits with a non-zero fourth byte: kept.
  auto picture = bitmapPixels(colour32(2, {{1, 2, 3, 0}, {4, 5, 6, 200}}, true));
  ASSERT_TRUE(picture);
  EXPECT_EQ(at(*picture, 0, 0), (Rgba{3, 2, 1, 0}));
  EXPECT_EQ(at(*picture, 1, 0), (Rgba{6, 5, 4, 200}));
  // Zero everywhere: opaque.
  picture = bitmapPixels(colour32(2, {{1, 2, 3, 0}, {4, 5, 6, 0}}, false));
  ASSERT_TRUE(picture);
  EXPECT_EQ(at(*picture, 0, 0), (Rgba{3, 2, 1, 255}));

  // 16 bits, 4-4-4-4 with an alpha mask: its alpha is kept once any pixel uses it.
  Dib argb;
  argb.width = 2;
  argb.height = 1;
  argb.bitCount = 16;
  argb.masks = ChannelMasks{0x0F00, 0x00F0, 0x000F, 0xF000};
  argb.bits = {0x00, 0x0F, 0x0F, 0xF0};  // red, alpha 0; blue, alpha 15
  picture = bitmapPixels(argb);
  ASSERT_TRUE(picture);
  EXPECT_EQ(at(*picture, 0, 0), (Rgba{255, 0, 0, 0}));
  EXPECT_EQ(at(*picture, 1, 0), (Rgba{0, 0, 255, 255}));
  argb.bits = {0x00, 0x0F, 0x0F, 0x00};
  picture = bitmapPixels(argb);
  ASSERT_TRUE(picture);
  EXPECT_EQ(at(*picture, 0, 0), (Rgba{255, 0, 0, 255})) << "an alpha mask that is zero everywhere: opaque";

  // 24 bits: always opaque.
  Dib rgb;
  rgb.width = 1;
  rgb.height = 1;
  rgb.bitCount = 24;
  rgb.bits = {9, 8, 7, 0};
  picture = bitmapPixels(rgb);
  ASSERT_TRUE(picture);
  EXPECT_EQ(at(*picture, 0, 0), (Rgba{7, 8, 9, 255}));
}

}  // namespace
}  // namespace glyph
