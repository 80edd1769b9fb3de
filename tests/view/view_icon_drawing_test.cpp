// Icons drawn through their mask over the grey background, and bitmaps copied as they are.
#include "win32/images/image_handles.h"
#include "view_fixture.h"

namespace glyph::test {
namespace {

// A 4 by 1 picture built pixel by pixel; x counts from the left.
struct Pixel {
  uint32_t rgb;
  uint8_t alpha;
  bool maskSet;  // AND bit: 1 keeps the destination
};

Dib rowDib(const std::vector<Pixel>& pixels, uint16_t bitCount, bool hasAlpha) {
  Dib dib;
  dib.width = static_cast<int32_t>(pixels.size());
  dib.height = 1;
  dib.bitCount = bitCount;
  dib.hasAlpha = hasAlpha;
  dib.bits.assign(dib.stride(), 0);
  for (size_t x = 0; x < pixels.size(); ++x) {
    uint8_t* p = dib.bits.data() + x * (bitCount / 8);
    p[0] = static_cast<uint8_t>(pixels[x].rgb);
    p[1] = static_cast<uint8_t>(pixels[x].rgb >> 8);
    p[2] = static_cast<uint8_t>(pixels[x].rgb >> 16);
    if (bitCount == 32) p[3] = pixels[x].alpha;
  }
  return dib;
}

Dib maskDib(int width, const std::vector<bool>& rowsTopDown) {
  Dib mask;
  mask.width = width;
  mask.height = static_cast<int32_t>(rowsTopDown.size() / static_cast<size_t>(width));
  mask.bitCount = 1;
  mask.palette = {RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0}};
  mask.bits.assign(static_cast<size_t>(mask.stride()) * static_cast<size_t>(mask.height), 0);
  for (int y = 0; y < mask.height; ++y) {
    uint8_t* row = mask.bits.data() + static_cast<size_t>(mask.height - 1 - y) * mask.stride();
    for (int x = 0; x < width; ++x) {
      if (rowsTopDown[static_cast<size_t>(y * width + x)])
        row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  return mask;
}

HICON iconOf(const std::vector<Pixel>& pixels, uint16_t bitCount, bool hasAlpha) {
  IconImage icon;
  icon.color = rowDib(pixels, bitCount, hasAlpha);
  std::vector<bool> bits;
  for (const Pixel& p : pixels) bits.push_back(p.maskSet);
  icon.mask = maskDib(static_cast<int>(pixels.size()), bits);
  return CreateIconHandle(std::move(icon));
}

class Drawing : public ViewTest {
 protected:
  // Puts handle into the document as a 4 by rows icon at (8, 5) and paints.
  QImage Show(HICON icon, int width, int height) {
    ImageItem item;
    item.handle = icon;
    item.kind = ImageKind::Icon;
    item.width = static_cast<uint16_t>(width);
    item.height = static_cast<uint16_t>(height);
    doc->icons.Append(item);
    Update();
    return Paint();
  }
};

TEST_F(Drawing, IconThroughItsMask) {
  // Opaque colour; transparent (mask set, black); inverting (mask set, colour); opaque black.
  const QImage shown = Show(
      iconOf({{0x10E020, 255, false}, {0x000000, 255, true}, {0xFFFFFF, 255, true}, {0x000000, 255, false}},
             24, false),
      4, 1);
  EXPECT_EQ(Rgb(shown, 8, 5), 0x10E020u);
  EXPECT_EQ(Rgb(shown, 9, 5), kGrey);
  EXPECT_EQ(Rgb(shown, 10, 5), 0x7F7F7Fu);  // 128 XOR 255
  EXPECT_EQ(Rgb(shown, 11, 5), 0x000000u);
}

TEST_F(Drawing, AlphaIconIsBlendedAndItsMaskIgnored) {
  const QImage shown =
      Show(iconOf({{0xFF0000, 255, true}, {0xFF0000, 128, false}, {0x00FF00, 0, false}, {0x0000FF, 64, true}},
                  32, true),
           4, 1);
  EXPECT_EQ(Rgb(shown, 8, 5), 0xFF0000u);
  const QRgb half = shown.pixel(9, 5);  // 255 * a + 128 * (1 - a), a = 128 / 255
  EXPECT_NEAR(qRed(half), 192, 1);
  EXPECT_NEAR(qGreen(half), 64, 1);
  EXPECT_NEAR(qBlue(half), 64, 1);
  EXPECT_EQ(Rgb(shown, 10, 5), kGrey);
  const QRgb quarter = shown.pixel(11, 5);
  EXPECT_NEAR(qRed(quarter), 96, 1);
  EXPECT_NEAR(qBlue(quarter), 160, 1);
}

TEST_F(Drawing, MonochromeIconUsesAndAndXorHalves) {
  // AND row above, XOR row below: show black, show white, transparent, invert.
  IconImage icon;
  icon.mask = maskDib(4, {false, false, true, true,    // AND
                          false, true, false, true});  // XOR
  const QImage shown = Show(CreateIconHandle(std::move(icon)), 4, 1);
  EXPECT_EQ(Rgb(shown, 8, 5), 0x000000u);
  EXPECT_EQ(Rgb(shown, 9, 5), 0xFFFFFFu);
  EXPECT_EQ(Rgb(shown, 10, 5), kGrey);
  EXPECT_EQ(Rgb(shown, 11, 5), 0x7F7F7Fu);
}

TEST_F(Drawing, IconIsStretchedToItsRecordedSize) {
  // A 2 by 2 icon recorded as 4 by 4: each pixel becomes 2 by 2, as the platform stretches.
  IconImage icon;
  Dib colour;
  colour.width = 2;
  colour.height = 2;
  colour.bitCount = 24;
  colour.bits.assign(static_cast<size_t>(colour.stride()) * 2, 0);
  colour.bits[0 * colour.stride() + 2] = 0xFF;      // bottom-left red
  colour.bits[1 * colour.stride() + 3 + 1] = 0xFF;  // top-right green
  icon.color = colour;
  icon.mask = maskDib(2, {false, false, false, false});
  const QImage shown = Show(CreateIconHandle(std::move(icon)), 4, 4);
  EXPECT_EQ(Rgb(shown, 8, 5), 0x000000u);
  EXPECT_EQ(Rgb(shown, 11, 6), 0x00FF00u);
  EXPECT_EQ(Rgb(shown, 9, 8), 0xFF0000u);
  EXPECT_EQ(Rgb(shown, 12, 5), kGrey);
}

TEST_F(Drawing, BitmapIsCopiedWithoutBlendingOrScaling) {
  // 32 bits with alpha: a plain copy shows the colour bytes, whatever the alpha.
  ImageItem item;
  item.handle = CreateBitmapHandle(rowDib({{0x405060, 0, false}, {0xA0B0C0, 128, false}}, 32, true));
  item.kind = ImageKind::Bitmap;
  item.width = 4;  // recorded wider than it is: only what the bitmap holds is copied
  item.height = 1;
  doc->bitmaps.Append(item);
  Update();
  const QImage shown = Paint();
  EXPECT_EQ(Rgb(shown, 8, 5), 0x405060u);
  EXPECT_EQ(Rgb(shown, 9, 5), 0xA0B0C0u);
  EXPECT_EQ(Rgb(shown, 10, 5), kGrey);
}

TEST_F(Drawing, ReleasedHandleIsNotDrawnFromTheCache) {
  ImageItem& item = AddBitmap(10, 10, 0x123456);
  Update();
  ASSERT_EQ(Rgb(Paint(), 8, 5), 0x123456u);
  // A handle released behind the view's back (the record stays) shows nothing.
  ASSERT_TRUE(DeleteObject(item.handle));
  EXPECT_EQ(Rgb(Paint(), 8, 5), kGrey);
  item.handle = 0;
}

TEST_F(Drawing, PictureTooLargeToKeepIsDrawnBandByBand) {
  // 8200 by 8200 pixels would take more than the cache's budget once converted.
  Dib huge;
  huge.width = 8200;
  huge.height = 8200;
  huge.bitCount = 1;
  huge.palette = {RgbQuad{0, 0, 0, 0}, RgbQuad{0x30, 0x20, 0x10, 0}};
  huge.bits.assign(static_cast<size_t>(huge.stride()) * 8200, 0);
  // The top row (stored last) is colour 1, everything else colour 0.
  std::fill(huge.bits.end() - huge.stride(), huge.bits.end(), uint8_t{0xFF});
  ImageItem item;
  item.handle = CreateBitmapHandle(std::move(huge));
  item.kind = ImageKind::Bitmap;
  item.width = 8200;
  item.height = 8200;
  doc->bitmaps.Append(item);
  Update();
  QImage shown = Paint();
  EXPECT_EQ(Rgb(shown, 8, 5), 0x102030u);
  EXPECT_EQ(Rgb(shown, 8, 6), 0x000000u);
  EXPECT_EQ(Rgb(shown, 7, 5), kGrey);
  view->ScrollToPosition({4000, 4000});
  shown = Paint();
  EXPECT_EQ(Rgb(shown, 0, 0), 0x000000u);
}

}  // namespace
}  // namespace glyph::test
