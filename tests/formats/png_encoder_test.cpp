// The PNG encoder: the colour type it picks for each kind of picture, and pixels that come
// back exactly, from our own decoder and from Pillow.
#include <gtest/gtest.h>

#include <functional>

#include "formats/images/png_decoder.h"
#include "formats/images/png_encoder.h"
#include "support/reference_decoder.h"
#include "support/temp_dir.h"

namespace glyph {
namespace {

using Pixel = std::function<std::array<uint8_t, 4>(uint32_t x, uint32_t y)>;

// Fills the picture from the top row down, four bytes a pixel in the order red, green, blue,
// alpha.
RgbaPixels make(uint32_t width, uint32_t height, const Pixel& pixel) {
  RgbaPixels p;
  p.width = width;
  p.height = height;
  p.rgba.resize(size_t{width} * height * 4);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const auto v = pixel(x, y);
      std::copy(v.begin(), v.end(), p.row(y) + size_t{x} * 4);
    }
  }
  return p;
}

// Keeps the low 8 bits, so larger values wrap: 300 becomes 44. Some pictures below count on that.
uint8_t b(uint32_t v) { return static_cast<uint8_t>(v); }

// The picture comes first, then the layout that choosePngLayout is expected to pick for it.
struct Case {
  const char* name;
  RgbaPixels picture;
  PngColourType colourType;
  uint8_t bitDepth;
  bool transparencyChunk;
};

std::vector<Case> cases() {
  return {
      {"two greys",
       make(9, 5,
            [](uint32_t x, uint32_t y) {
              return std::array<uint8_t, 4>{b((x + y) % 2 * 255), b((x + y) % 2 * 255), b((x + y) % 2 * 255),
                                            255};
            }),
       PngColourType::Grey, 1, false},
      {"four greys",
       make(7, 3,
            [](uint32_t x, uint32_t) {
              // The greys are 0, 85, 170 and 255, exactly the four that 2 bits can express.
              return std::array<uint8_t, 4>{b(x % 4 * 85), b(x % 4 * 85), b(x % 4 * 85), 255};
            }),
       PngColourType::Grey, 2, false},
      {"a grey ramp",
       make(256, 2,
            [](uint32_t x, uint32_t) {
              // All 256 greys occur, so no lower depth would be exact.
              return std::array<uint8_t, 4>{b(x), b(x), b(x), 255};
            }),
       PngColourType::Grey, 8, false},
      {"two colours",
       make(10, 4,
            [](uint32_t x, uint32_t) {
              return x % 2 ? std::array<uint8_t, 4>{255, 0, 0, 255} : std::array<uint8_t, 4>{0, 0, 255, 255};
            }),
       PngColourType::Palette, 1, false},
      {"a few colours and alpha",
       make(16, 16,
            [](uint32_t x, uint32_t y) {
              // Sixteen reds times two greens make 32 entries, too many for 4-bit indices. Alpha
              // depends on x alone, so it adds no further entries.
              return std::array<uint8_t, 4>{b(x * 16), b(y % 2 * 200), 7, b(x < 4 ? 0 : x < 8 ? 100 : 255)};
            }),
       PngColourType::Palette, 8, true},
      {"greys with one clear colour",
       make(256, 2,
            [](uint32_t x, uint32_t) {
              // Black occurs only as the clear pixel, since the opaque greys run from 1 to 255.
              // One tRNS grey can therefore mark it without hiding anything else.
              return x == 0 ? std::array<uint8_t, 4>{0, 0, 0, 0}
                            : std::array<uint8_t, 4>{b(x), b(x), b(x), 255};
            }),
       PngColourType::Grey, 8, true},
      {"many colours, one clear colour",
       make(40, 40,
            [](uint32_t x, uint32_t y) {
              // Red and green alone tell all 1600 pixels apart, far past the 256 entries of a
              // palette. Only the clear pixel is black, so a tRNS colour is enough and no alpha
              // channel is needed.
              return x + y == 0 ? std::array<uint8_t, 4>{0, 0, 0, 0}
                                : std::array<uint8_t, 4>{b(x * 6), b(y * 6), b(x ^ y), 255};
            }),
       PngColourType::Rgb, 8, true},
      {"many colours, opaque",
       make(40, 40,
            [](uint32_t x, uint32_t y) {
              return std::array<uint8_t, 4>{b(x * 6), b(y * 6), b(x ^ y), 255};
            }),
       PngColourType::Rgb, 8, false},
      {"clear pixels of two colours",
       make(40, 40,
            [](uint32_t x, uint32_t y) {
              // The clear pixels come in two colours, red 0 and red 1. A tRNS chunk for RGB names
              // just one colour, so a full alpha channel is required to keep both.
              return x < 2 ? std::array<uint8_t, 4>{b(y % 2), 0, 0, 0}
                           : std::array<uint8_t, 4>{b(x * 6), b(y * 6), b(x ^ y), 255};
            }),
       PngColourType::Rgba, 8, false},
      {"a clear colour that is also opaque",
       make(40, 40,
            [](uint32_t x, uint32_t y) {
              return x == 0 ? std::array<uint8_t, 4>{b(x * 6), b(y * 6), b(x ^ y), b(y % 2 * 255)}
                            : std::array<uint8_t, 4>{b(x * 6), b(y * 6), b(x ^ y), 255};
            }),
       PngColourType::Rgba, 8, false},
      {"greys with soft alpha",
       make(512, 2,
            [](uint32_t x, uint32_t) {
              // Each grey occurs twice, with alphas 128 apart: x = 10 has alpha 5, x = 266 has
              // 133. That makes 512 distinct pairs, too many for a palette.
              return std::array<uint8_t, 4>{b(x), b(x), b(x), b(x / 2)};
            }),
       PngColourType::GreyAlpha, 8, false},
      {"soft alpha over colours",
       make(64, 64,
            [](uint32_t x, uint32_t y) {
              return std::array<uint8_t, 4>{b(x * 4), b(y * 4), b(x + y), b(x * y)};
            }),
       PngColourType::Rgba, 8, false},
      {"one pixel",
       make(1, 1,
            [](uint32_t, uint32_t) {
              // A single colour needs one palette entry, and the entry's alpha of 78 goes into
              // tRNS.
              return std::array<uint8_t, 4>{12, 34, 56, 78};
            }),
       PngColourType::Palette, 1, true},
  };
}

TEST(PngEncoder, EachPictureTakesTheSmallestExactColourType) {
  test::TempDir dir;
  const bool pillow = test::referenceToolAvailable(test::ReferenceTool::Pillow);
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // The layout is checked by itself first, then again in the bytes of the file, which shows that
    // encodePng follows the same choice.
    const PngLayout layout = choosePngLayout(c.picture);
    EXPECT_EQ(layout.colourType, c.colourType);
    EXPECT_EQ(layout.bitDepth, c.bitDepth);
    EXPECT_EQ(layout.transparencyChunk, c.transparencyChunk);

    auto png = encodePng(c.picture);
    ASSERT_TRUE(png);
    // IHDR: bit depth and colour type at bytes 24 and 25 of the file.
    ASSERT_GT(png->size(), 33u);
    // The signature takes 8 bytes, the chunk's length and type 8, width and height 8 more, which
    // makes 24.
    EXPECT_EQ((*png)[24], c.bitDepth);
    EXPECT_EQ((*png)[25], static_cast<uint8_t>(c.colourType));

    auto decoded = decodePng(ByteView(png->data(), png->size()));
    ASSERT_TRUE(decoded);
    ASSERT_TRUE(decoded->color);
    const Dib& bgra = *decoded->color;
    ASSERT_EQ(static_cast<uint32_t>(bgra.width), c.picture.width);
    ASSERT_EQ(static_cast<uint32_t>(bgra.height), c.picture.height);
    // Mismatches are counted, so a bad picture gives one failure with a total and not one per
    // pixel.
    int wrong = 0;
    for (uint32_t y = 0; y < c.picture.height; ++y) {
      // The decoded bitmap is bottom-up while the source picture is top-down, so row y is found at
      // height - 1 - y.
      const uint8_t* row = bgra.bits.data() + (static_cast<size_t>(bgra.height) - 1 - y) * bgra.stride();
      for (uint32_t x = 0; x < c.picture.width; ++x) {
        const uint8_t* want = c.picture.row(y) + size_t{x} * 4;
        const uint8_t* got = row + size_t{x} * 4;
        // Red and blue change places: the bitmap holds blue first, the source picture red first.
        if (got[2] != want[0] || got[1] != want[1] || got[0] != want[2] || got[3] != want[3]) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << "our own decoder";

    // Without Pillow only this second reading is left out; all checks above have already run.
    if (!pillow) continue;
    const auto seen = test::referenceDecode(dir.write("p.png", *png), test::ReferenceTool::Pillow);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->rgba, c.picture.rgba) << "as Pillow reads it";
  }
}

TEST(PngEncoder, RefusesPicturesWithoutPixels) {
  RgbaPixels empty;
  EXPECT_FALSE(encodePng(empty));
  RgbaPixels short_;
  short_.width = 4;
  short_.height = 4;
  // Four by four pixels need 64 bytes. With 10 the size does not match the sides, and encoding
  // must fail before rows past the end are read.
  short_.rgba.resize(10);
  EXPECT_FALSE(encodePng(short_));
}

}  // namespace
}  // namespace glyph
