/*
 * Expands RLE4 and RLE8 streams through both decoders and compares the plain rows that come out.
 * The table pairs each stream with its bottom-up rows, and a single test wraps it as a packed DIB
 * and as a file. Streams that stop early or run past an edge still give a picture, with index 0
 * wherever nothing was written.
 */
#include <gtest/gtest.h>

#include <vector>

#include "formats/images/dib_decoder.h"
#include "support/dib_fixture.h"

namespace glyph {
namespace {

struct RleCase {
  const char* name;
  int32_t width;
  int32_t height;
  uint16_t bitCount;
  std::vector<uint8_t> stream;
  std::vector<uint8_t> expectedBits;  // the Dib's rows, bottom-up
  // 0 leaves the stream bounded by the data alone. A value of 2 cuts {1, 1, 1, 2, 0, 1} after its
  // first run, so the second pixel stays 0.
  uint32_t sizeImage = 0;
};

const std::vector<RleCase>& rleCases() {
  // In the first case the run fills x 0 to 2, the delta of (0, 1) moves up a row at x = 3, and the
  // 4 lands there. End of line returns to x = 0 one row higher, where three literal bytes and a
  // pad byte follow. Literals are padded to an even number of bytes: five RLE4 pixels take 3 bytes
  // and a pad, three take 2 and none.
  static const std::vector<RleCase> cases = {
      {"RLE8 run, delta, end of line, odd literal, end of bitmap",
       4,
       3,
       8,
       {3,         5, /*delta*/ 0,   2, 0, 1, 1, 4, /*eol*/ 0, 0, /*literal*/ 0, 3, 7, 8, 9, 0,
        /*eob*/ 0, 1, /*ignored*/ 4, 4},
       {5, 5, 5, 0, /**/ 0, 0, 0, 4, /**/ 7, 8, 9, 0}},
      {"RLE4 run alternates nibbles, literal padded to a word",
       5,
       2,
       4,
       {5, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 0, 1},
       {0x12, 0x12, 0x10, 0, /**/ 0x34, 0x56, 0x70, 0}},
      {"RLE4 literal of an even byte count has no pad",
       4,
       1,
       4,
       {0, 3, 0x12, 0x30, 2, 0x44, 0, 1},
       {0x12, 0x34, 0, 0}},
      {"stream without end of bitmap keeps its pixels", 4, 2, 8, {2, 9}, {9, 9, 0, 0, /**/ 0, 0, 0, 0}},
      {"stream cut inside a literal keeps what came", 4, 2, 8, {0, 4, 1, 2}, {1, 2, 0, 0, /**/ 0, 0, 0, 0}},
      {"stream cut inside a delta", 4, 2, 8, {1, 3, 0, 2, 1}, {3, 0, 0, 0, /**/ 0, 0, 0, 0}},
      {"a run past the row's end is cut, not wrapped",
       4,
       2,
       8,
       {6, 3, 0, 0, 1, 1, 0, 1},
       {3, 3, 3, 3, /**/ 1, 0, 0, 0}},
      {"a literal past the row's end is cut and still consumed",
       4,
       2,
       8,
       {0, 6, 1, 2, 3, 4, 5, 6, 0, 0, 1, 7, 0, 1},
       {1, 2, 3, 4, /**/ 7, 0, 0, 0}},
      {"RLE4 run past an odd row end leaves the padding alone", 3, 1, 4, {8, 0x56, 0, 1}, {0x56, 0x50, 0, 0}},
      {"a delta above the top row ends the picture",
       4,
       2,
       8,
       {0, 2, 0, 5, 1, 9},
       {0, 0, 0, 0, /**/ 0, 0, 0, 0}},
      {"a delta past the row's end drops pixels until the next line",
       4,
       2,
       8,
       {0, 2, 10, 0, 1, 9, 0, 0, 1, 8, 0, 1},
       {0, 0, 0, 0, /**/ 8, 0, 0, 0}},
      {"end of line on the last row ends the picture", 4, 1, 8, {1, 1, 0, 0, 1, 2, 0, 0, 1, 3}, {1, 0, 0, 0}},
      {"biSizeImage bounds the stream", 4, 1, 8, {1, 1, 1, 2, 0, 1}, {1, 0, 0, 0}, 2},
      {"biSizeImage past the data is cut to the data", 4, 1, 8, {1, 1, 1, 2}, {1, 2, 0, 0}, 1000},
  };
  return cases;
}

TEST(DibRleTest, ExpandsEscapesAndKeepsEarlyEnds) {
  for (const RleCase& c : rleCases()) {
    SCOPED_TRACE(c.name);
    // Two palette entries suffice although the streams use indices such as 9, because the rows are
    // compared as raw indices and the decoder does not refuse those beyond the palette.
    test::DibSpec form{.width = c.width,
                       .height = c.height,
                       .bitCount = c.bitCount,
                       .compression = c.bitCount == 8 ? BI_RLE8 : BI_RLE4,
                       .sizeImage = c.sizeImage,
                       .clrUsed = 2,
                       .palette = {0, 0xFFFFFF},
                       .pixels = c.stream};
    for (const auto& data : {test::packedDib(form), test::bitmapFile(form)}) {
      // The first byte tells the two apart: a file begins with 'B', a packed DIB with the low byte
      // of its header size, 40.
      auto dib = data[0] == 'B' ? decodeBitmapFile(ByteView(data.data(), data.size()))
                                : decodePackedDib(ByteView(data.data(), data.size()));
      ASSERT_TRUE(dib.ok()) << dib.error().message;
      EXPECT_EQ(dib->bitCount, c.bitCount);  // kept as uncompressed rows of the same depth
      EXPECT_EQ(dib->bits, c.expectedBits);
    }
  }
}

TEST(DibRleTest, EmptyStreamGivesIndexZeroEverywhere) {
  test::DibSpec form{
      .width = 3, .height = 2, .bitCount = 8, .compression = BI_RLE8, .clrUsed = 1, .palette = {0}};
  const std::vector<uint8_t> data = test::packedDib(form);
  auto dib = decodePackedDib(ByteView(data.data(), data.size()));
  ASSERT_TRUE(dib.ok()) << dib.error().message;
  // Three pixels at 8 bits pad to a row of 4 bytes, and two rows make 8.
  EXPECT_EQ(dib->bits, std::vector<uint8_t>(8, 0));
}

}  // namespace
}  // namespace glyph
