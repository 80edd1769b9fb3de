#include <gtest/gtest.h>

#include "model/icon_from_bits.h"
#include "win32/images/image_handles.h"
#include "support/icon_fixtures.h"
#include "support/png_encoder.h"

namespace glyph {
namespace {

using test::buildIconImage;
using test::IconImageFixture;
using test::patternedIcon;
using test::strideOf;

class IconServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { liveAtStart_ = LiveObjectCount(); }
  void TearDown() override { EXPECT_EQ(LiveObjectCount(), liveAtStart_); }

 private:
  size_t liveAtStart_ = 0;
};

HICON iconFrom(const std::vector<uint8_t>& bytes) {
  return IconFromBits(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// A 3 x 2 RGBA PNG: one clear pixel, the others opaque or half.
std::vector<uint8_t> smallPng() {
  return test::encodeRgbaPng(3, 2, {255, 0, 0, 255, 0, 255, 0, 0,   0, 0, 255, 128,  // top
                                    1,   2, 3, 255, 4, 5,   6, 255, 7, 8, 9,   255});
}

TEST_F(IconServicesTest, NoBitsGiveNoIcon) {
  const uint8_t byte = 0;
  EXPECT_EQ(IconFromBits(nullptr, 100), 0u);
  EXPECT_EQ(IconFromBits(&byte, 0), 0u);
  EXPECT_EQ(IconFromBits(&byte, 1), 0u);
  std::vector<uint8_t> broken = buildIconImage(patternedIcon(4, 4, 16, 1));
  broken.resize(60);  // 16 bits, colour rows cut: both calls refuse
  EXPECT_EQ(iconFrom(broken), 0u);
}

// GetIconInfo hands out new bitmaps of the icon's two pictures, which the caller releases.
// They share the icon's pixels rather than copy them, and keep them after the icon is gone.
TEST_F(IconServicesTest, IconInfoGivesBitmapsOfColourAndMask) {
  const IconImageFixture fixture = patternedIcon(20, 12, 8, 4);
  const HICON icon = iconFrom(buildIconImage(fixture));
  ASSERT_NE(icon, 0u);
  const size_t live = LiveObjectCount();
  const uint64_t bytes = LiveImageBytes();
  ICONINFO info;
  ASSERT_TRUE(GetIconInfo(icon, &info));
  EXPECT_TRUE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 10u);
  EXPECT_EQ(info.yHotspot, 6u);
  const Dib* colour = FindBitmap(info.hbmColor);
  const Dib* mask = FindBitmap(info.hbmMask);
  ASSERT_NE(colour, nullptr);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(colour->bits, fixture.colour);
  EXPECT_EQ(colour->palette, fixture.palette);
  EXPECT_EQ(mask->bits, fixture.mask);
  EXPECT_EQ(mask->bitCount, 1);
  EXPECT_EQ(colour, &*FindIcon(icon)->color) << "the icon's own picture, not a copy";
  EXPECT_EQ(mask, &FindIcon(icon)->mask);
  EXPECT_EQ(LiveObjectCount(), live + 2);
  EXPECT_EQ(LiveImageBytes(), bytes) << "no pixels were copied";
  EXPECT_FALSE(DestroyIcon(info.hbmColor)) << "a bitmap is not an icon";
  EXPECT_EQ(FindIcon(info.hbmColor), nullptr);

  // A second call gives other handles; releasing them leaves the icon intact.
  ICONINFO again;
  ASSERT_TRUE(GetIconInfo(icon, &again));
  EXPECT_NE(again.hbmColor, info.hbmColor);
  EXPECT_TRUE(DeleteObject(again.hbmColor));
  EXPECT_TRUE(DeleteObject(again.hbmMask));
  EXPECT_FALSE(DeleteObject(again.hbmMask));
  EXPECT_NE(FindIcon(icon), nullptr);

  // The first pair outlives the icon, with its pixels.
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon));
  ASSERT_NE(FindBitmap(info.hbmColor), nullptr);
  EXPECT_EQ(FindBitmap(info.hbmColor)->bits, fixture.colour);
  EXPECT_EQ(FindBitmap(info.hbmMask)->bits, fixture.mask);
  EXPECT_TRUE(DeleteObject(info.hbmColor));
  EXPECT_TRUE(DeleteObject(info.hbmMask));
  EXPECT_EQ(LiveObjectCount(), live - 1);
  EXPECT_FALSE(GetIconInfo(icon, &info));
  EXPECT_FALSE(GetIconInfo(0, &info));
}

TEST_F(IconServicesTest, MonochromeIconHasOnlyADoubleMask) {
  IconImageFixture fixture = patternedIcon(16, 16, 1, 2);
  fixture.palette = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  const HICON icon = iconFrom(buildIconImage(fixture));
  ASSERT_NE(icon, 0u);
  ICONINFO info;
  ASSERT_TRUE(GetIconInfo(icon, &info));
  EXPECT_EQ(info.hbmColor, 0u);
  const Dib* mask = FindBitmap(info.hbmMask);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->width, 16);
  EXPECT_EQ(mask->height, 32);
  EXPECT_EQ(info.yHotspot, 8u);
  std::vector<uint8_t> both = fixture.colour;
  both.insert(both.end(), fixture.mask.begin(), fixture.mask.end());
  EXPECT_EQ(mask->bits, both);
  EXPECT_TRUE(DeleteObject(info.hbmMask));
  EXPECT_TRUE(DestroyIcon(icon));
}

// The size asked of CreateIconFromResourceEx never scales the picture.
TEST_F(IconServicesTest, IconKeepsItsOwnSize) {
  const std::vector<uint8_t> bytes = buildIconImage(patternedIcon(32, 32, 24, 6));
  const HICON icon = CreateIconFromResourceEx(bytes.data(), static_cast<uint32_t>(bytes.size()), true,
                                              0x30000, 16, 16, 0);
  ASSERT_NE(icon, 0u);
  EXPECT_EQ(FindIcon(icon)->color->width, 32);
  EXPECT_EQ(FindIcon(icon)->color->height, 32);
  EXPECT_TRUE(DestroyIcon(icon));

  // A cursor image: its hot spot comes first.
  std::vector<uint8_t> cursor = {4, 0, 5, 0};
  cursor.insert(cursor.end(), bytes.begin(), bytes.end());
  const HICON fromCursor = CreateIconFromResource(cursor.data(), static_cast<uint32_t>(cursor.size()), false,
                                                  0x30000);
  ASSERT_NE(fromCursor, 0u);
  EXPECT_EQ(FindIcon(fromCursor)->color->width, 32);
  EXPECT_TRUE(DestroyIcon(fromCursor));
}

TEST_F(IconServicesTest, PngIconHasAlphaAndAMaskWhereAlphaIsZero) {
  const std::vector<uint8_t> png = smallPng();
  const HICON icon = iconFrom(png);
  ASSERT_NE(icon, 0u);
  const IconImage* image = FindIcon(icon);
  ASSERT_TRUE(image->color.has_value());
  EXPECT_EQ(image->color->width, 3);
  EXPECT_EQ(image->color->height, 2);
  EXPECT_EQ(image->color->bitCount, 32);
  EXPECT_TRUE(image->color->hasAlpha);
  // Bottom-up: the bottom row first, blue, green, red, alpha.
  EXPECT_EQ(image->color->bits, (std::vector<uint8_t>{3, 2, 1,   255, 6, 5,   4, 255, 9,   8, 7, 255,
                                                      0, 0, 255, 255, 0, 255, 0, 0,   255, 0, 0, 128}));
  EXPECT_EQ(image->mask.bits[0], 0x00);
  EXPECT_EQ(image->mask.bits[strideOf(1, 3)], 0x40);  // the clear pixel of the top row

  // Fetched at 32 bits, alpha comes along.
  ICONINFO info;
  ASSERT_TRUE(GetIconInfo(icon, &info));
  std::vector<uint8_t> block(40 + 1024);
  BitmapInfoHeader h;
  h.biBitCount = 32;
  storeBitmapInfoHeader(h, block.data());
  std::vector<uint8_t> rows(12 * 2);
  EXPECT_EQ(GetDIBits(GetDC(), info.hbmColor, 0, 2, rows, block, DIB_RGB_COLORS), 2);
  EXPECT_EQ(rows, image->color->bits);
  EXPECT_TRUE(DeleteObject(info.hbmColor));
  EXPECT_TRUE(DeleteObject(info.hbmMask));
  EXPECT_TRUE(DestroyIcon(icon));

  // The same PNG cut short is refused by both attempts.
  std::vector<uint8_t> cut(png.begin(), png.begin() + 40);
  EXPECT_EQ(iconFrom(cut), 0u);
}

}  // namespace
}  // namespace glyph
