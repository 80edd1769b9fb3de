/*
 * Checks what GetDIBits gives back for bitmaps held as handles: the format, the rows and the
 * colour table, at a picture's own depth and converted to others. Typically a Dib is built, turned
 * into a handle, read through fetch, and compared byte for byte or pixel by pixel with pixelAt.
 * pixelAt unpacks the rows itself, so a mistake in the conversion code is not repeated in the
 * reading. Rows stay in stored order, so row 0 is the bottom one. The fixture compares the number
 * of live image objects before and after a test, so a handle left undeleted fails it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

#include "formats/images/dib_convert.h"
#include "win32/images/image_handles.h"
#include "support/icon_fixtures.h"

namespace glyph {
namespace {

using test::patternedDib;
using test::strideOf;

// The loops use these both as stored and as fetched depths; FailsWithoutWriting checks that 0, 2
// and 64 are refused.
constexpr std::initializer_list<uint16_t> kDepths = {1, 4, 8, 16, 24, 32};

// Channels are plain ints, so differences may go negative. A pixel read at 16 bits holds the raw
// 5-bit values, 0 to 31, not values widened to 8 bits.
struct Colour {
  int red = 0, green = 0, blue = 0, alpha = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};

// GoogleTest finds this operator and prints readable channels when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Colour& c) {
  return out << "(" << c.red << "," << c.green << "," << c.blue << "," << c.alpha << ")";
}

// What one fetch gave back.
struct Fetched {
  // Rows delivered by the second GetDIBits call; stays 0 when the format query already fails.
  int result = 0;
  BitmapInfoHeader header;
  std::vector<RgbQuad> palette;  // as many entries as the block had room for
  std::vector<uint8_t> bits;
};

// Works in two calls: the first passes no buffer and asks for no rows, which fills in the header;
// the second asks for all rows at the wanted depth. paletteRoom sets how many 4-byte colour
// entries the info block can take after the header.
Fetched fetch(HBITMAP bitmap, uint16_t depth, uint32_t paletteRoom = 256) {
  Fetched out;
  // The filler makes untouched colour entries recognisable: one that still reads CC CC CC CC was
  // not written.
  std::vector<uint8_t> info(kBitmapInfoHeaderSize + 4 * paletteRoom, 0xCC);
  BitmapInfoHeader query;
  storeBitmapInfoHeader(query, info.data());
  const HDC dc = GetDC();
  if (GetDIBits(dc, bitmap, 0, 0, {}, info, DIB_RGB_COLORS) == 0) return out;
  ByteReader reader(ByteView(info.data(), info.size()));
  BitmapInfoHeader header = *parseBitmapInfoHeader(reader);
  // Width and height stay as the query reported them; only the depth and the plain layout are
  // requested anew.
  header.biBitCount = depth;
  header.biCompression = BI_RGB;
  storeBitmapInfoHeader(header, info.data());
  const uint32_t height = static_cast<uint32_t>(header.biHeight);
  // The buffer is exactly as large as the rows need. DIB rows are padded to 4 bytes, so 11 pixels
  // at 24 bits take 36 bytes, not 33. Padding that is not written keeps the filler and breaks a
  // byte comparison.
  out.bits.assign(static_cast<size_t>(strideOf(depth, static_cast<uint32_t>(header.biWidth))) * height, 0xEE);
  out.result = GetDIBits(dc, bitmap, 0, height, out.bits, info, DIB_RGB_COLORS);
  ReleaseDC(0, dc);
  ByteReader again(ByteView(info.data(), info.size()));
  out.header = *parseBitmapInfoHeader(again);
  for (uint32_t i = 0; i < paletteRoom; ++i) {
    // A colour entry is stored as blue, green, red and a reserved byte, the order of RgbQuad's
    // fields.
    const uint8_t* p = info.data() + kBitmapInfoHeaderSize + 4 * i;
    out.palette.push_back({p[0], p[1], p[2], p[3]});
  }
  return out;
}

// An independent reading of one pixel of fetched rows, in the plain layout of the depth.
Colour pixelAt(const Fetched& f, uint32_t x, uint32_t y) {
  const uint16_t depth = f.header.biBitCount;
  const uint8_t* row = f.bits.data() +
                       static_cast<size_t>(y) * strideOf(depth, static_cast<uint32_t>(f.header.biWidth));
  if (depth <= 8) {
    // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12: byte 1,
    // shift 8 - 4 - 4 = 0, so the low half of that byte.
    const uint32_t bitOffset = x * depth;
    const unsigned index = (row[bitOffset / 8] >> (8 - depth - bitOffset % 8)) & ((1u << depth) - 1);
    const RgbQuad c = f.palette[index];
    return {c.red, c.green, c.blue, 0};
  }
  if (depth == 16) {
    // The low byte comes first, then 5 bits each of red, green and blue below an unused top bit.
    // The channels are not widened, so expected values must be in 5-bit steps too.
    const unsigned v = unsigned{row[2 * x]} | unsigned{row[2 * x + 1]} << 8;
    return {static_cast<int>((v >> 10) & 31), static_cast<int>((v >> 5) & 31), static_cast<int>(v & 31), 0};
  }
  if (depth == 24) return {row[3 * x + 2], row[3 * x + 1], row[3 * x], 0};
  return {row[4 * x + 2], row[4 * x + 1], row[4 * x], row[4 * x + 3]};
}

// Each test must release every handle it creates, whether bitmap or icon, because TearDown expects
// the same object count that SetUp recorded.
class DibBitsTest : public ::testing::Test {
 protected:
  void SetUp() override { liveAtStart_ = LiveObjectCount(); }
  void TearDown() override { EXPECT_EQ(LiveObjectCount(), liveAtStart_); }

 private:
  size_t liveAtStart_ = 0;
};

// A picture of the given colours (index i of pixel (x, y) is pattern[y][x]) at a depth.
Dib pictureOf(const std::vector<Colour>& colours, const std::vector<std::vector<int>>& pattern,
              uint16_t depth, bool hasAlpha = false) {
  Dib dib;
  dib.height = static_cast<int32_t>(pattern.size());
  // The first row sets the width, so the pattern must not be empty and no later row may be longer,
  // or its pixels would be written outside their row.
  dib.width = static_cast<int32_t>(pattern[0].size());
  dib.bitCount = depth;
  dib.hasAlpha = depth == 32 && hasAlpha;
  // The rows must start as zeros, because indices of 1, 4 and 8 bits are OR-ed into place.
  dib.bits.assign(static_cast<size_t>(dib.stride()) * pattern.size(), 0);
  // The colours become the table as they stand, so an index means the same in the pattern and in
  // the pixels. At 1 bit only indices 0 and 1 fit.
  if (depth <= 8) {
    for (const Colour& c : colours) {
      dib.palette.push_back({static_cast<uint8_t>(c.blue), static_cast<uint8_t>(c.green),
                             static_cast<uint8_t>(c.red), 0});
    }
  }
  for (size_t y = 0; y < pattern.size(); ++y) {
    uint8_t* row = dib.bits.data() + y * dib.stride();
    for (size_t x = 0; x < pattern[y].size(); ++x) {
      const auto i = static_cast<unsigned>(pattern[y][x]);
      const Colour& c = colours[i];
      switch (depth) {
        case 1:
        case 4:
        case 8: {
          const size_t bit = x * depth;
          // At 1 bit, x = 10 is bit 10: byte 1, shifted left by 8 - 1 - 2 = 5. An index of 2^depth
          // or more would spill into a neighbouring pixel.
          row[bit / 8] = static_cast<uint8_t>(row[bit / 8] | (i << (8 - depth - bit % 8)));
          break;
        }
        case 16: {
          // Each channel drops its low 3 bits: (255, 0, 132) becomes 31, 0 and 16, stored as
          // 0x7C10.
          const unsigned v = static_cast<unsigned>(((c.red >> 3) << 10) | ((c.green >> 3) << 5) |
                                                   (c.blue >> 3));
          storeU16le(row + 2 * x, static_cast<uint16_t>(v));
          break;
        }
        case 24:
          row[3 * x] = static_cast<uint8_t>(c.blue);
          row[3 * x + 1] = static_cast<uint8_t>(c.green);
          row[3 * x + 2] = static_cast<uint8_t>(c.red);
          break;
        default:
          row[4 * x] = static_cast<uint8_t>(c.blue);
          row[4 * x + 1] = static_cast<uint8_t>(c.green);
          row[4 * x + 2] = static_cast<uint8_t>(c.red);
          // The fourth byte is stored even when hasAlpha is false; ConvertsBetweenAllDepths relies
          // on this for its 32-bit source without alpha.
          row[4 * x + 3] = static_cast<uint8_t>(c.alpha);
          break;
      }
    }
  }
  return dib;
}

TEST_F(DibBitsTest, QueryGivesTheBitmapsOwnFormat) {
  for (uint16_t depth : kDepths) {
    SCOPED_TRACE(depth);
    const HBITMAP bitmap = CreateBitmapHandle(patternedDib(13, 7, depth, depth));
    // The block has no room for colour entries, so a query must succeed without them even at 1, 4
    // and 8 bits.
    std::vector<uint8_t> info(kBitmapInfoHeaderSize, 0);
    storeBitmapInfoHeader(BitmapInfoHeader{}, info.data());
    EXPECT_NE(GetDIBits(GetDC(), bitmap, 0, 0, {}, info, DIB_RGB_COLORS), 0);
    ByteReader reader(ByteView(info.data(), info.size()));
    const BitmapInfoHeader h = *parseBitmapInfoHeader(reader);
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 13);
    EXPECT_EQ(h.biHeight, 7);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, depth);
    EXPECT_EQ(h.biCompression, BI_RGB);
    // The size counts padded rows: 13 pixels at 24 bits are 39 bytes, padded to 40, times 7 rows
    // is 280.
    EXPECT_EQ(h.biSizeImage, strideOf(depth, 13) * 7);
    // A query reports 0 here, while a fetch of rows at a palette depth reports the full 2^depth,
    // as the next test checks.
    EXPECT_EQ(h.biClrUsed, 0u);
    EXPECT_TRUE(DeleteObject(bitmap));
  }
}

// At its own depth a picture comes back byte for byte, padding included, with its own
// colour table; entries it does not have are 0.
TEST_F(DibBitsTest, OwnDepthGivesTheBitmapsOwnBytesAndPalette) {
  for (uint16_t depth : kDepths) {
    for (size_t paletteSize : {size_t{256}, size_t{3}}) {
      SCOPED_TRACE(std::to_string(depth) + " bits, palette " + std::to_string(paletteSize));
      Dib dib = patternedDib(11, 5, depth, 40u + depth);
      // The minimum lets resize only shorten the table. Pixels may then hold indices past its end,
      // and their bytes must still come back unchanged.
      if (depth <= 8) dib.palette.resize(std::min<size_t>(paletteSize, dib.palette.size()));
      // Kept for the comparisons, since dib is moved into the handle.
      const Dib copy = dib;
      const HBITMAP bitmap = CreateBitmapHandle(std::move(dib));
      const Fetched f = fetch(bitmap, depth);
      EXPECT_EQ(f.result, 5);
      EXPECT_EQ(f.bits, copy.bits);
      EXPECT_EQ(f.header.biBitCount, depth);
      EXPECT_EQ(f.header.biSizeImage, copy.bits.size());
      // The count is that of the depth, not of the picture's own table: a 4-bit picture with 3
      // entries still reports 16.
      EXPECT_EQ(f.header.biClrUsed, depth <= 8 ? 1u << depth : 0u);
      if (depth <= 8) {
        for (size_t i = 0; i < (1u << depth); ++i) {
          EXPECT_EQ(f.palette[i], i < copy.palette.size() ? copy.palette[i] : RgbQuad{}) << i;
        }
        // Nothing is written behind the 2^d entries.
        for (size_t i = 1u << depth; i < f.palette.size(); ++i) {
          EXPECT_EQ(f.palette[i], (RgbQuad{0xCC, 0xCC, 0xCC, 0xCC})) << i;
        }
      }
      EXPECT_TRUE(DeleteObject(bitmap));
    }
  }
}

// Two colours that every depth holds exactly (132 survives 5-bit channels), in every pair
// of source and fetched depth.
TEST_F(DibBitsTest, ConvertsBetweenAllDepths) {
  // 132 becomes 16 in 5 bits, and 16 * 255 / 31 rounds back to 132, so a trip through 16 bits
  // loses nothing. The differing alphas, 200 and 40, show whether the fourth byte is kept with its
  // own pixel.
  const std::vector<Colour> colours = {{255, 0, 132, 200}, {0, 132, 255, 40}};
  const std::vector<std::vector<int>> pattern = {{0, 1, 1, 0, 1}, {1, 1, 0, 0, 0}, {0, 0, 0, 1, 1}};
  for (uint16_t from : kDepths) {
    for (bool alpha : {false, true}) {
      // Only a 32-bit source can carry alpha, so the second round would repeat the first at other
      // depths.
      if (alpha && from != 32) continue;
      for (uint16_t to : kDepths) {
        SCOPED_TRACE(std::to_string(from) + (alpha ? " bits with alpha -> " : " bits -> ") +
                     std::to_string(to));
        const HBITMAP bitmap = CreateBitmapHandle(pictureOf(colours, pattern, from, alpha));
        const Fetched f = fetch(bitmap, to);
        ASSERT_EQ(f.result, 3);
        EXPECT_EQ(f.header.biBitCount, to);
        for (uint32_t y = 0; y < 3; ++y) {
          for (uint32_t x = 0; x < 5; ++x) {
            Colour want = colours[static_cast<size_t>(pattern[y][x])];
            // pixelAt returns raw 5-bit channels at this depth, so 132 is expected as 16.
            if (to == 16) want = {want.red >> 3, want.green >> 3, want.blue >> 3, 0};
            // Alpha survives where the source carries it; at 32 bits to 32 bits the stored
            // fourth byte comes back as it is.
            if (to != 32 || (from != 32)) want.alpha = 0;
            EXPECT_EQ(pixelAt(f, x, y), want) << x << "," << y;
          }
        }
        EXPECT_TRUE(DeleteObject(bitmap));
      }
    }
  }
}

TEST_F(DibBitsTest, BitFieldLayoutsComeBackPlain) {
  // 5-6-5: red 31, green 63, blue 0 / red 0, green 32, blue 31.
  Dib rgb565;
  rgb565.width = 2;
  rgb565.height = 1;
  rgb565.bitCount = 16;
  rgb565.masks = {0xF800, 0x07E0, 0x001F, 0};
  // With the low byte first these are 0xFFE0 (red 31, green 63, blue 0) and 0x041F (red 0, green
  // 32, blue 31). Two pixels fill 4 bytes, so there is no padding.
  rgb565.bits = {0xE0, 0xFF, 0x1F, 0x04};
  const HBITMAP a = CreateBitmapHandle(rgb565);
  const Fetched plain16 = fetch(a, 16);
  // The fetched layout has 5 bits for green as well, so the 6-bit values lose their lowest bit: 63
  // becomes 31 and 32 becomes 16.
  EXPECT_EQ(pixelAt(plain16, 0, 0), (Colour{31, 31, 0, 0}));
  EXPECT_EQ(pixelAt(plain16, 1, 0), (Colour{0, 16, 31, 0}));
  const Fetched wide = fetch(a, 24);
  EXPECT_EQ(pixelAt(wide, 0, 0), (Colour{255, 255, 0, 0}));
  EXPECT_EQ(pixelAt(wide, 1, 0), (Colour{0, 130, 255, 0}));  // 32 of 63

  // 32 bits stored red first, with an alpha mask.
  Dib rgba;
  rgba.width = 1;
  rgba.height = 1;
  rgba.bitCount = 32;
  // Red is the lowest byte here, whereas fetched rows start with blue. The bytes 10, 20, 30, 40
  // must therefore come back as 30, 20, 10, 40, which pixelAt reads as red 10, green 20, blue 30,
  // alpha 40.
  rgba.masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
  rgba.hasAlpha = true;
  rgba.bits = {10, 20, 30, 40};
  const HBITMAP b = CreateBitmapHandle(rgba);
  EXPECT_EQ(pixelAt(fetch(b, 32), 0, 0), (Colour{10, 20, 30, 40}));
  EXPECT_TRUE(DeleteObject(a));
  EXPECT_TRUE(DeleteObject(b));
}

// A direct-colour picture whose colours fit gets exactly those colours, in order of first
// appearance (bottom row first), and every pixel keeps its colour.
TEST_F(DibBitsTest, ExactPaletteWhenColoursFit) {
  // The picture has 17 * 20 = 340 pixels, enough to show even 256 colours at least once. The case
  // of 200 colours leaves part of the table unused.
  for (auto [depth, count] : {std::pair<uint16_t, int>{8, 256}, {8, 200}, {4, 16}, {1, 2}}) {
    SCOPED_TRACE(std::to_string(depth) + " bits, " + std::to_string(count) + " colours");
    std::vector<Colour> colours;
    // Blue differs for every i, so no two colours are equal and the number of entries needed is
    // exactly count.
    for (int i = 0; i < count; ++i) colours.push_back({(i * 37) % 256, (i * 11) % 256, 255 - i, 0});
    std::vector<std::vector<int>> pattern(20, std::vector<int>(17));
    int next = 0;
    for (auto& row : pattern) {
      // The counter runs on from row to row, so colour i first appears after colours 0 to i - 1,
      // and palette entry i can be compared directly with colours[i].
      for (int& index : row) index = next++ % count;
    }
    const HBITMAP bitmap = CreateBitmapHandle(pictureOf(colours, pattern, 24));
    const Fetched f = fetch(bitmap, depth);
    ASSERT_EQ(f.result, 20);
    for (int i = 0; i < count; ++i) {
      const RgbQuad& entry = f.palette[static_cast<size_t>(i)];
      EXPECT_EQ((Colour{entry.red, entry.green, entry.blue, 0}), colours[static_cast<size_t>(i)]) << i;
    }
    for (uint32_t y = 0; y < 20; ++y) {
      for (uint32_t x = 0; x < 17; ++x) {
        ASSERT_EQ(pixelAt(f, x, y), colours[static_cast<size_t>(pattern[y][x])]) << x << "," << y;
      }
    }
    EXPECT_TRUE(DeleteObject(bitmap));
  }
}

TEST_F(DibBitsTest, PalettedSourceKeepsItsPaletteOrder) {
  // Only indices below 16 in use: 4 bits keep the indices and the first 16 entries.
  Dib low = patternedDib(9, 4, 8, 3);
  // Clearing the high half of each byte leaves only indices that fit into 4 bits, so no entry has
  // to be moved.
  for (uint8_t& b : low.bits) b &= 0x0F;
  const HBITMAP a = CreateBitmapHandle(low);
  const Fetched f4 = fetch(a, 4);
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(f4.palette[i], low.palette[i]);
  for (uint32_t y = 0; y < 4; ++y) {
    for (uint32_t x = 0; x < 9; ++x) {
      // The two pictures have different row sizes: 9 pixels take 12 bytes at 8 bits but 8 bytes at
      // 4 bits, so each is addressed with its own stride.
      const RgbQuad& c = low.palette[low.bits[y * low.stride() + x]];
      EXPECT_EQ(pixelAt(f4, x, y), (Colour{c.red, c.green, c.blue, 0}));
    }
  }

  // Indices 200 and 100 in use: 1 bit gets the two entries in table order.
  Dib sparse = patternedDib(4, 1, 8, 3);
  // Index 200 appears first, yet entry 100 must come first in the new table. This separates table
  // order from the order of first appearance used for direct-colour sources.
  sparse.bits = {200, 100, 200, 200};
  const HBITMAP b = CreateBitmapHandle(sparse);
  const Fetched f1 = fetch(b, 1);
  EXPECT_EQ(f1.palette[0],
            (RgbQuad{sparse.palette[100].blue, sparse.palette[100].green, sparse.palette[100].red, 0}));
  EXPECT_EQ(f1.palette[1],
            (RgbQuad{sparse.palette[200].blue, sparse.palette[200].green, sparse.palette[200].red, 0}));
  // 200 is now entry 1 and 100 is entry 0. The four pixels fill the high half of the byte and the
  // unused low half stays 0.
  EXPECT_EQ(f1.bits[0], 0xB0);  // 1 0 1 1
  EXPECT_TRUE(DeleteObject(a));
  EXPECT_TRUE(DeleteObject(b));
}

// More colours than entries: the reduced palette and mapping stay close to every pixel.
TEST_F(DibBitsTest, ReducesColoursThatDoNotFit) {
  const int side = 64;
  std::vector<Colour> colours;
  std::vector<std::vector<int>> pattern(side, std::vector<int>(side));
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // The index is taken before the colour is added, so each pixel gets a colour of its own: 64
      // * 64 = 4096 different ones, far more than 256 entries can hold.
      pattern[static_cast<size_t>(y)][static_cast<size_t>(x)] = static_cast<int>(colours.size());
      colours.push_back({x * 4, y * 4, 128 + (x + y) / 2, 255});
    }
  }
  // The limits are straight-line distances in red, green and blue, and widen as the table shrinks
  // from 256 to 16 to 2 entries. Alpha is not counted.
  struct Case {
    uint16_t depth;
    double worst;    // largest distance of any pixel
    double average;  // mean distance
  };
  for (const Case& tc : {Case{8, 20, 8}, Case{4, 60, 30}, Case{1, 200, 100}}) {
    SCOPED_TRACE(tc.depth);
    const HBITMAP bitmap = CreateBitmapHandle(pictureOf(colours, pattern, 32, true));
    const Fetched f = fetch(bitmap, tc.depth);
    ASSERT_EQ(f.result, side);
    double worst = 0, total = 0;
    for (uint32_t y = 0; y < static_cast<uint32_t>(side); ++y) {
      for (uint32_t x = 0; x < static_cast<uint32_t>(side); ++x) {
        const Colour want = colours[static_cast<size_t>(pattern[y][x])];
        const Colour got = pixelAt(f, x, y);
        const double d = std::sqrt(double((want.red - got.red) * (want.red - got.red) +
                                          (want.green - got.green) * (want.green - got.green) +
                                          (want.blue - got.blue) * (want.blue - got.blue)));
        worst = std::max(worst, d);
        total += d;
      }
    }
    EXPECT_LE(worst, tc.worst);
    EXPECT_LE(total / (side * side), tc.average);
    // The measured values are printed so that a change in quality shows even while it stays within
    // the limits.
    std::printf("reduction to %u bits: worst %.1f, mean %.2f\n", tc.depth, worst, total / (side * side));
    EXPECT_TRUE(DeleteObject(bitmap));
  }
}

TEST_F(DibBitsTest, MaskFetchedAtOneBitIsUnchanged) {
  Dib mask = patternedDib(37, 6, 1, 77);
  mask.palette = {RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0}};
  const HBITMAP bitmap = CreateBitmapHandle(mask);
  // Room for two entries is all that 1 bit needs, which lets the whole fetched palette be compared
  // with the mask's own.
  const Fetched f = fetch(bitmap, 1, 2);
  EXPECT_EQ(f.result, 6);
  EXPECT_EQ(f.bits, mask.bits);
  EXPECT_EQ(f.palette, mask.palette);
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(DibBitsTest, ReadsPartOfThePicture) {
  const Dib dib = patternedDib(6, 8, 24, 5);
  const HBITMAP bitmap = CreateBitmapHandle(dib);
  std::vector<uint8_t> info(kBitmapInfoHeaderSize);
  // Only the depth is filled in here; the rows must still come back in the bitmap's own width.
  BitmapInfoHeader h;
  h.biBitCount = 24;
  storeBitmapInfoHeader(h, info.data());
  const uint32_t stride = dib.stride();
  std::vector<uint8_t> rows(stride * 3);
  // Rows 2 to 4 are read, counted from the start of the stored bits. A row is 18 bytes padded to
  // 20, so bytes 40 to 99 are expected.
  EXPECT_EQ(GetDIBits(GetDC(), bitmap, 2, 3, rows, info, DIB_RGB_COLORS), 3);
  EXPECT_TRUE(std::equal(rows.begin(), rows.end(), dib.bits.begin() + stride * 2));
  // Asking for more rows than there are gives the rows that exist.
  EXPECT_EQ(GetDIBits(GetDC(), bitmap, 6, 10, rows, info, DIB_RGB_COLORS), 2);
  // Ten rows would need 200 bytes and the buffer has 60, yet the call succeeds: only the two rows
  // that exist, 40 bytes, have to fit.
  EXPECT_TRUE(std::equal(rows.begin(), rows.begin() + stride * 2, dib.bits.begin() + stride * 6));
  // Row 8 is just past the last one, so there is nothing to deliver.
  EXPECT_EQ(GetDIBits(GetDC(), bitmap, 8, 1, rows, info, DIB_RGB_COLORS), 0);
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(DibBitsTest, NeverWritesPastTheColourTableRoom) {
  const HBITMAP bitmap = CreateBitmapHandle(patternedDib(4, 4, 8, 9));
  // The block is larger than the span handed over, so a write past the span lands in filler bytes
  // that can be checked.
  std::vector<uint8_t> block(kBitmapInfoHeaderSize + 4 * 256, 0xAB);
  BitmapInfoHeader h;
  h.biBitCount = 8;
  storeBitmapInfoHeader(h, block.data());
  std::vector<uint8_t> rows(strideOf(8, 4) * 4);
  // Room for two entries only.
  std::span<uint8_t> info(block.data(), kBitmapInfoHeaderSize + 8);
  // A short colour table is not a failure: all rows are delivered and only the entries that fit
  // are written.
  EXPECT_EQ(GetDIBits(GetDC(), bitmap, 0, 4, rows, info, DIB_RGB_COLORS), 4);
  EXPECT_NE(block[kBitmapInfoHeaderSize], 0xAB);
  for (size_t i = kBitmapInfoHeaderSize + 8; i < block.size(); ++i) ASSERT_EQ(block[i], 0xAB) << i;
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(DibBitsTest, FailsWithoutWriting) {
  const HBITMAP bitmap = CreateBitmapHandle(patternedDib(5, 4, 8, 2));
  const uint32_t stride = strideOf(32, 5);
  struct Case {
    const char* name;
    HBITMAP handle;
    uint16_t depth;
    uint32_t compression;
    size_t bufferBytes;
    size_t infoBytes;
    HDC dc;
    uint32_t usage;
  };
  // This handle is alive but names an icon, which tests the kind check apart from the lookup of a
  // dead handle.
  const HICON icon = CreateIconHandle(IconImage{std::nullopt, patternedDib(5, 8, 1, 1), {}, {}});
  // A valid request here is 32 bits, plain layout, 4 rows of 20 bytes and a 40-byte header. The
  // bit-field case gets 52 bytes, room for three 4-byte masks, so a short block is not what
  // refuses it.
  const Case cases[] = {
      {"dead handle", 999999, 32, BI_RGB, stride * 4, 40, 1, DIB_RGB_COLORS},
      {"icon handle", icon, 32, BI_RGB, stride * 4, 40, 1, DIB_RGB_COLORS},
      {"no handle", 0, 32, BI_RGB, stride * 4, 40, 1, DIB_RGB_COLORS},
      {"depth 0", bitmap, 0, BI_RGB, stride * 4, 40, 1, DIB_RGB_COLORS},
      {"depth 2", bitmap, 2, BI_RGB, stride * 4, 40, 1, DIB_RGB_COLORS},
      {"depth 64", bitmap, 64, BI_RGB, stride * 4, 40, 1, DIB_RGB_COLORS},
      {"bit fields", bitmap, 32, BI_BITFIELDS, stride * 4, 52, 1, DIB_RGB_COLORS},
      {"buffer one byte short", bitmap, 32, BI_RGB, stride * 4 - 1, 40, 1, DIB_RGB_COLORS},
      {"header block too small", bitmap, 32, BI_RGB, stride * 4, 39, 1, DIB_RGB_COLORS},
      {"no context", bitmap, 32, BI_RGB, stride * 4, 40, 0, DIB_RGB_COLORS},
      {"palette indices", bitmap, 32, BI_RGB, stride * 4, 40, 1, 1},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    // The storage is at least 40 bytes so that the header can be written whole; the span below
    // then hides the last byte in the 39-byte case.
    std::vector<uint8_t> info(std::max<size_t>(tc.infoBytes, 40), 0);
    BitmapInfoHeader h;
    h.biBitCount = tc.depth;
    h.biCompression = tc.compression;
    storeBitmapInfoHeader(h, info.data());
    const std::vector<uint8_t> before = info;
    std::vector<uint8_t> bits(tc.bufferBytes, 0x5A);
    std::span<uint8_t> infoSpan(info.data(), tc.infoBytes);
    EXPECT_EQ(GetDIBits(tc.dc, tc.handle, 0, 4, bits, infoSpan, tc.usage), 0);
    // Both the header block and the pixel buffer must be untouched, so a caller finds its own data
    // unchanged after a failure.
    EXPECT_EQ(info, before);
    EXPECT_EQ(bits, std::vector<uint8_t>(tc.bufferBytes, 0x5A));
  }
  // A header whose biSize runs past the block.
  std::vector<uint8_t> info(40);
  BitmapInfoHeader h;
  // The header claims 44 bytes in a block of 40, so the claimed size has to be checked against the
  // block.
  h.biSize = 44;
  h.biBitCount = 32;
  storeBitmapInfoHeader(h, info.data());
  std::vector<uint8_t> bits(stride * 4);
  EXPECT_EQ(GetDIBits(GetDC(), bitmap, 0, 4, bits, info, DIB_RGB_COLORS), 0);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_TRUE(DeleteObject(bitmap));
  // A handle is dead once deleted, so deleting it again reports failure.
  EXPECT_FALSE(DeleteObject(bitmap));
}

}  // namespace
}  // namespace glyph
