// Colour reduction of a direct-colour picture with more colours than the palette holds: a
// small picture's histogram is sorted, a large one's counted in a table of every bucket, and
// both must give the same palette and mapping for the same proportions of colours.
#include <gtest/gtest.h>

#include <cstdint>

#include "formats/images/dib.h"
#include "formats/images/dib_palette.h"

namespace glyph {
namespace {

// A 24-bit picture of width x height whose pixel at (x, y) has the colour of (x % 64, y % 64)
// in a 64x64 tile of many colours, so that a wider picture holds the tile again.
Dib tiled(int32_t width, int32_t height) {
  Dib dib;
  dib.width = width;
  dib.height = height;
  dib.bitCount = 24;
  dib.bits.assign(size_t{dib.stride()} * static_cast<uint32_t>(height), 0);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const auto tx = static_cast<uint32_t>(x % 64), ty = static_cast<uint32_t>(y % 64);
      uint8_t* p = dib.bits.data() + size_t{dib.stride()} * static_cast<uint32_t>(y) +
                   size_t{3} * static_cast<uint32_t>(x);
      p[0] = static_cast<uint8_t>(tx * 4);
      p[1] = static_cast<uint8_t>(ty * 4);
      p[2] = static_cast<uint8_t>((tx * 37 + ty * 11) & 0xFF);
    }
  }
  return dib;
}

TEST(DibPalette, SmallAndLargePicturesOfTheSameColoursReduceAlike) {
  for (unsigned entries : {16u, 256u}) {
    SCOPED_TRACE(entries);
    const Dib small = tiled(64, 64);   // 4,096 pixels: the sorted histogram
    const Dib large = tiled(128, 64);  // the same tile twice: the table of buckets
    const PaletteMapping a = buildPaletteMapping(small, entries);
    const PaletteMapping b = buildPaletteMapping(large, entries);
    ASSERT_EQ(a.kind, PaletteMapping::Kind::Buckets);
    ASSERT_EQ(b.kind, PaletteMapping::Kind::Buckets);
    ASSERT_EQ(a.palette.size(), entries);
    ASSERT_EQ(a.palette.size(), b.palette.size());
    for (size_t i = 0; i < a.palette.size(); ++i) {
      EXPECT_EQ(a.palette[i].blue, b.palette[i].blue) << i;
      EXPECT_EQ(a.palette[i].green, b.palette[i].green) << i;
      EXPECT_EQ(a.palette[i].red, b.palette[i].red) << i;
    }
    EXPECT_EQ(a.bucketMap, b.bucketMap);
  }
}

}  // namespace
}  // namespace glyph
