/*
 * Feeds built bitmaps to the DIB decoders and compares the Dib, or the error code, with what the
 * form must give. A DibSpec describes a picture, and the fixture turns it into bytes either as a
 * packed DIB or as a file with a 14-byte header in front, so one description can exercise both
 * entry points. Accepted forms and refused headers sit in two tables, each walked by one test
 * through both decoders. The remaining tests cut the data at exact byte counts, move the pixel
 * offset, or try sizes at and just past the limits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/bytes/limits.h"
#include "formats/images/dib_decoder.h"
#include "formats/images/dib_format.h"
#include "support/dib_fixture.h"

namespace glyph {
namespace {

using test::bitmapFile;
using test::DibSpec;
using test::packedDib;

// The Dib keeps its palette and bits in containers of its own, so callers may pass a temporary
// vector and still use the result afterwards.
Result<Dib> decodePacked(const std::vector<uint8_t>& bytes) {
  return decodePackedDib(ByteView(bytes.data(), bytes.size()));
}
Result<Dib> decodeFile(const std::vector<uint8_t>& bytes) {
  return decodeBitmapFile(ByteView(bytes.data(), bytes.size()));
}

// One form that the decoders read, with the Dib it must give. Pixels are 2 x 2 unless the
// form says otherwise; expectedBits are the Dib's rows, bottom-up, padding included.
struct FormCase {
  const char* name;
  DibSpec form;
  // Entries the Dib must end up with, which can differ from what the header announces: 300
  // announced gives 256, and a 24-bit picture gives 0.
  size_t paletteSize;
  // Empty masks stand for the plain layout of the depth; other layouts are spelled out, with 0 in
  // the last place when there is no alpha.
  ChannelMasks masks;
  bool hasAlpha;
  std::vector<uint8_t> expectedBits;
};

// Builds the table of accepted forms, covering header sizes, depths, mask placement, alpha and row
// order. Sizes stay at 2 x 2 so that the expected rows can be written out by hand, and rows
// shorter than a multiple of four bytes show the padding.
std::vector<FormCase> formCases() {
  std::vector<FormCase> cases;
  // The cases are 2 x 2 (the fixture defaults of 1 become 2; a top-down -2 stays).
  auto add = [&](const char* name, DibSpec form, size_t paletteSize, ChannelMasks masks, bool hasAlpha,
                 std::vector<uint8_t> expected) {
    form.width = form.width == 1 ? 2 : form.width;
    form.height = form.height == 1 ? 2 : form.height;
    cases.push_back({name, std::move(form), paletteSize, masks, hasAlpha, std::move(expected)});
  };
  // Uncompressed depths; stored padding bytes are cleared in the Dib.
  add("1-bit", {.bitCount = 1, .palette = {0x000000, 0xFFFFFF}, .pixels = {0x80, 9, 9, 9, 0x40, 9, 9, 9}}, 2,
      {}, false, {0x80, 0, 0, 0, 0x40, 0, 0, 0});
  // With biClrUsed at 3 the table holds three entries instead of the 16 that 4 bits could address,
  // and the pixels start right behind the third.
  add("4-bit short palette",
      {.bitCount = 4, .clrUsed = 3, .palette = {1, 2, 3}, .pixels = {0x12, 0, 0, 0, 0x20, 0, 0, 0}}, 3, {},
      false, {0x12, 0, 0, 0, 0x20, 0, 0, 0});
  // The pixels follow 256 entries, not 300. Skipping the announced count would start reading 44 x
  // 4 = 176 bytes too late, past the end of the data.
  add("8-bit palette longer than 2^n is capped",
      {.bitCount = 8,
       .clrUsed = 300,
       .palette = std::vector<uint32_t>(256, 7),
       .pixels = {1, 2, 0, 0, 3, 4, 0, 0}},
      256, {}, false, {1, 2, 0, 0, 3, 4, 0, 0});
  // A core header has no field for the number of colours, so 8 bits always mean 256 entries, and
  // each entry takes three bytes instead of four.
  add("8-bit OS/2 core header",
      {.headerSize = 12,
       .bitCount = 8,
       .palette = std::vector<uint32_t>(256, 0x123456),
       .pixels = {5, 6, 0, 0, 7, 8, 0, 0}},
      256, {}, false, {5, 6, 0, 0, 7, 8, 0, 0});
  // This header stops right after the bit count. Compression and colour count are absent, so the
  // picture counts as uncompressed with the full 2^4 = 16 entries.
  add("4-bit OS/2 2.x 16-byte header",
      {.headerSize = 16,
       .bitCount = 4,
       .palette = std::vector<uint32_t>(16, 1),
       .pixels = {0xAB, 0, 0, 0, 0xCD, 0, 0, 0}},
      16, {}, false, {0xAB, 0, 0, 0, 0xCD, 0, 0, 0});
  add("8-bit V4 header",
      {.headerSize = 108, .bitCount = 8, .clrUsed = 2, .palette = {1, 2}, .pixels = {1, 0, 0, 0, 0, 1, 0, 0}},
      2, {}, false, {1, 0, 0, 0, 0, 1, 0, 0});
  add("16-bit plain", {.bitCount = 16, .pixels = {1, 2, 3, 4, 5, 6, 7, 8}}, 0, {}, false,
      {1, 2, 3, 4, 5, 6, 7, 8});
  add("16-bit bit fields 5-6-5 are kept",
      {.bitCount = 16,
       .compression = BI_BITFIELDS,
       .masks = {0xF800, 0x07E0, 0x001F},
       .pixels = {1, 2, 3, 4, 5, 6, 7, 8}},
      0, {0xF800, 0x07E0, 0x001F, 0}, false, {1, 2, 3, 4, 5, 6, 7, 8});
  // These masks are what 16 bits mean without any, so the Dib leaves its masks empty and equals
  // the one from a plain 16-bit picture.
  add("16-bit bit fields 5-5-5 are the plain layout",
      {.bitCount = 16,
       .compression = BI_BITFIELDS,
       .masks = {0x7C00, 0x03E0, 0x001F},
       .pixels = {1, 2, 3, 4, 5, 6, 7, 8}},
      0, {}, false, {1, 2, 3, 4, 5, 6, 7, 8});
  // 52 bytes are the 40-byte header plus three masks inside it. Looking for the masks behind the
  // header would take pixel bytes for them.
  add("16-bit bit fields in a 52-byte header",
      {.headerSize = 52,
       .bitCount = 16,
       .compression = BI_BITFIELDS,
       .masks = {0xF800, 0x07E0, 0x001F},
       .pixels = {1, 2, 3, 4, 5, 6, 7, 8}},
      0, {0xF800, 0x07E0, 0x001F, 0}, false, {1, 2, 3, 4, 5, 6, 7, 8});
  // The first pixel is 0x1000, whose alpha under 0xF000 is 1, so the alpha mask stays. hasAlpha is
  // still false here: at 16 bits the mask alone tells of the alpha.
  add("16-bit 4-4-4-4 with an alpha that carries something",
      {.headerSize = 56,
       .bitCount = 16,
       .compression = BI_BITFIELDS,
       .masks = {0x0F00, 0x00F0, 0x000F, 0xF000},
       .pixels = {0, 0x10, 0, 0, 0, 0, 0, 0}},
      0, {0x0F00, 0x00F0, 0x000F, 0xF000}, false, {0, 0x10, 0, 0, 0, 0, 0, 0});
  // The two entries are only a hint for display and take 8 bytes that must be stepped over. Rows
  // are 2 x 3 = 6 bytes, padded to 8.
  add("24-bit with a colour table to skip",
      {.bitCount = 24,
       .clrUsed = 2,
       .palette = {1, 2},
       .pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}},
      0, {}, false, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
  // The two pixel sets differ in one byte, the fourth of the second pixel, so that byte alone
  // decides between alpha and no alpha.
  const std::vector<uint8_t> noAlpha = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0};
  const std::vector<uint8_t> someAlpha = {1, 2, 3, 0, 4, 5, 6, 0x80, 7, 8, 9, 0, 10, 11, 12, 0};
  add("32-bit plain, fourth byte all 0: no alpha", {.bitCount = 32, .pixels = noAlpha}, 0, {}, false,
      noAlpha);
  add("32-bit plain, a nonzero fourth byte: alpha", {.bitCount = 32, .pixels = someAlpha}, 0, {}, true,
      someAlpha);
  // The colour masks match the plain 32-bit order, so none are kept, and the alpha is reported
  // through hasAlpha.
  add("32-bit V5 plain masks with alpha",
      {.headerSize = 124,
       .bitCount = 32,
       .compression = BI_BITFIELDS,
       .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
       .pixels = someAlpha},
      0, {}, true, someAlpha);
  // Red and blue are swapped against the plain order, so the colour masks must be kept while the
  // alpha mask becomes 0. Keeping it would make the whole picture transparent.
  add("32-bit V4 alpha mask that is 0 everywhere is dropped",
      {.headerSize = 108,
       .bitCount = 32,
       .compression = BI_BITFIELDS,
       .masks = {0xFF, 0xFF00, 0xFF0000, 0xFF000000},
       .pixels = noAlpha},
      0, {0xFF, 0xFF00, 0xFF0000, 0}, false, noAlpha);
  // Four masks, 16 bytes, follow the header with this compression, against three with
  // BI_BITFIELDS.
  add("32-bit alpha bit fields behind a 40-byte header",
      {.bitCount = 32,
       .compression = BI_ALPHABITFIELDS,
       .masks = {0xFF, 0xFF00, 0xFF0000, 0xFF000000},
       .pixels = someAlpha},
      0, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, true, someAlpha);
  // The same pixels as above, but only three masks are stored. The 0x80 byte stays in the bits,
  // yet without a mask to name it, it does not count as alpha.
  add("32-bit bit fields behind a 40-byte header carry no alpha mask",
      {.bitCount = 32, .compression = BI_BITFIELDS, .masks = {0xFF, 0xFF00, 0xFF0000}, .pixels = someAlpha},
      0, {0xFF, 0xFF00, 0xFF0000, 0}, false, someAlpha);
  // A negative height means the first stored row is the top one. It has to come last in the
  // bottom-up Dib, so {1, 2} moves behind {3, 4}.
  add("8-bit top-down rows are flipped",
      {.height = -2, .bitCount = 8, .clrUsed = 1, .palette = {0}, .pixels = {1, 2, 0, 0, 3, 4, 0, 0}}, 1, {},
      false, {3, 4, 0, 0, 1, 2, 0, 0});
  add("24-bit top-down",
      {.height = -2, .bitCount = 24, .pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}}, 0, {},
      false, {7, 8, 9, 10, 11, 12, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0});
  return cases;
}

TEST(DibDecoderTest, ReadsEveryFormAsPackedDibAndAsFile) {
  for (const FormCase& c : formCases()) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> packed = packedDib(c.form);
    const std::vector<uint8_t> file = bitmapFile(c.form);
    for (const auto& decoded : {decodePacked(packed), decodeFile(file)}) {
      ASSERT_TRUE(decoded.ok()) << decoded.error().message;
      EXPECT_EQ(decoded->width, 2);
      // Also 2 for the top-down forms with a height of -2: the sign is used up when the rows are
      // flipped.
      EXPECT_EQ(decoded->height, 2);
      EXPECT_EQ(decoded->bitCount, c.form.bitCount);
      EXPECT_EQ(decoded->palette.size(), c.paletteSize);
      EXPECT_EQ(decoded->masks, c.masks);
      EXPECT_EQ(decoded->hasAlpha, c.hasAlpha);
      EXPECT_EQ(decoded->bits, c.expectedBits);
    }
  }
}

// The core header stores three-byte entries and the info header four-byte ones; both must give the
// same quads, with the fourth byte 0. The colour 0x112233 has blue 0x33, which comes first.
TEST(DibDecoderTest, PaletteEntriesAreReadInBlueGreenRedOrder) {
  const DibSpec core{
      .headerSize = 12, .bitCount = 1, .palette = {0x112233, 0x445566}, .pixels = {0, 0, 0, 0}};
  const DibSpec info{.bitCount = 1, .palette = {0x112233, 0x445566}, .pixels = {0, 0, 0, 0}};
  for (const DibSpec& form : {core, info}) {
    auto dib = decodePacked(packedDib(form));
    ASSERT_TRUE(dib.ok()) << dib.error().message;
    ASSERT_EQ(dib->palette.size(), 2u);
    EXPECT_EQ(dib->palette[0], (RgbQuad{0x33, 0x22, 0x11, 0}));
    EXPECT_EQ(dib->palette[1], (RgbQuad{0x66, 0x55, 0x44, 0}));
  }
}

// bfOffBits closer to the header than the announced palette: the palette ends there.
TEST(DibDecoderTest, FilePaletteEndsWherePixelsBegin) {
  // The pixels start at 14 + 40 + 3 x 4 = 66, which leaves room for three entries behind the
  // header.
  DibSpec form{.bitCount = 8, .palette = {1, 2, 3}, .pixels = {2, 0, 0, 0}};  // announces 256 entries
  auto dib = decodeFile(bitmapFile(form));
  ASSERT_TRUE(dib.ok()) << dib.error().message;
  EXPECT_EQ(dib->palette.size(), 3u);
  EXPECT_EQ(dib->bits, (std::vector<uint8_t>{2, 0, 0, 0}));
}

// The assertion leaves only this helper when a result was accepted, before error() is asked of it;
// the calling test goes on with its next case.
void expectRefused(const Result<Dib>& result, ErrorCode code, const char* what) {
  ASSERT_FALSE(result.ok()) << what << " was accepted";
  EXPECT_EQ(result.error().code, code) << what << ": " << result.error().message;
}

TEST(DibDecoderTest, PackedBoundaries) {
  // 1 x 1, 8 bits, two palette entries: 40 + 8 + 4 bytes.
  const DibSpec form{.bitCount = 8, .clrUsed = 2, .palette = {1, 2}, .pixels = {1, 0, 0, 0}};
  std::vector<uint8_t> exact = packedDib(form);
  ASSERT_EQ(exact.size(), 52u);
  EXPECT_TRUE(decodePacked(exact).ok());

  std::vector<uint8_t> shortPixels(exact.begin(), exact.end() - 1);
  expectRefused(decodePacked(shortPixels), ErrorCode::Truncated, "pixels one byte short");
  // 47 bytes hold the header and 7 of the palette's 8 bytes.
  std::vector<uint8_t> shortPalette(exact.begin(), exact.begin() + 47);
  expectRefused(decodePacked(shortPalette), ErrorCode::Truncated, "palette one byte short");
  std::vector<uint8_t> shortHeader(exact.begin(), exact.begin() + 39);
  expectRefused(decodePacked(shortHeader), ErrorCode::Truncated, "header one byte short");

  // A colour table that cannot fit: biClrUsed near 2^32 on a 24-bit picture.
  DibSpec hugeTable{.bitCount = 24, .clrUsed = 0xFFFFFFFF, .pixels = {1, 2, 3, 0}};
  expectRefused(decodePacked(packedDib(hugeTable)), ErrorCode::Truncated, "huge colour table");

  // Masks behind a 40-byte header: 12 bytes exactly, then one short.
  DibSpec fields{
      .bitCount = 16, .compression = BI_BITFIELDS, .masks = {0xF800, 0x07E0, 0x001F}, .pixels = {0, 0, 0, 0}};
  std::vector<uint8_t> withMasks = packedDib(fields);
  EXPECT_TRUE(decodePacked(withMasks).ok());
  withMasks.resize(51);
  expectRefused(decodePacked(withMasks), ErrorCode::Truncated, "masks one byte short");
}

TEST(DibDecoderTest, FileBoundaries) {
  const DibSpec form{.bitCount = 24, .pixels = {1, 2, 3, 0}};
  std::vector<uint8_t> file = bitmapFile(form);
  // 14 bytes of file header, 40 of info header and one padded row of 4.
  ASSERT_EQ(file.size(), 58u);
  EXPECT_TRUE(decodeFile(file).ok());
  expectRefused(decodeFile(std::vector<uint8_t>(file.begin(), file.end() - 1)), ErrorCode::Truncated,
                "pixels one byte short");
  expectRefused(decodeFile(std::vector<uint8_t>(file.begin(), file.begin() + 13)), ErrorCode::Truncated,
                "13-byte file");
  // The headers end at 54. An offset of 55 lies within the file but leaves 3 of the 4 pixel bytes,
  // hence Truncated; offsets that point into the headers or past the end are OutOfRange.
  expectRefused(decodeFile(bitmapFile(form, 55)), ErrorCode::Truncated, "pixels start one byte late");
  expectRefused(decodeFile(bitmapFile(form, 53)), ErrorCode::OutOfRange, "pixels inside the header");
  expectRefused(decodeFile(bitmapFile(form, 59)), ErrorCode::OutOfRange, "pixel offset past the end");
  expectRefused(decodeFile(bitmapFile(form, 0xFFFFFFFF)), ErrorCode::OutOfRange, "pixel offset near 2^32");
  file[0] = 'X';
  expectRefused(decodeFile(file), ErrorCode::Malformed, "no BM");
  // bfSize and the reserved words are not examined.
  std::vector<uint8_t> oddSize = bitmapFile(form);
  test::put32(oddSize, 2, 0x7FFFFFFF);
  test::put32(oddSize, 6, 0x12345678);
  EXPECT_TRUE(decodeFile(oddSize).ok());
}

// checkHeader directly, so that the limits can be tried without allocating them.
TEST(DibDecoderTest, CheckHeaderLimits) {
  constexpr uint64_t kLimit = limits::kMaxBufferBytes;
  // Only the fields that the check needs are set; the number of bytes available for pixels goes to
  // checkHeader separately, and UINT64_MAX there rules out Truncated as the reason.
  auto format = [](int32_t width, uint32_t height, uint16_t bits) {
    DibFormat f;
    f.headerSize = 40;
    f.width = width;
    f.height = height;
    f.planes = 1;
    f.bitCount = bits;
    return f;
  };
  // 16,384 x 4,096 at 32 bits is exactly 256 MiB.
  EXPECT_TRUE(checkHeader(format(16384, 4096, 32), kLimit).ok());
  EXPECT_EQ(checkHeader(format(16384, 4096, 32), kLimit - 1).error().code, ErrorCode::Truncated);
  // Both sides are within 16,384 here. One more row of 65,536 bytes is what exceeds the buffer
  // limit, whereas the next two cases exceed the limit on a side with tiny pictures.
  EXPECT_EQ(checkHeader(format(16384, 4097, 32), UINT64_MAX).error().code, ErrorCode::OverLimit);
  EXPECT_EQ(checkHeader(format(16385, 1, 1), UINT64_MAX).error().code, ErrorCode::OverLimit);
  EXPECT_EQ(checkHeader(format(1, 16385, 1), UINT64_MAX).error().code, ErrorCode::OverLimit);
  // Both sides at their limit pass at 1 bit: 2,048 bytes x 16,384 rows is 32 MiB.
  EXPECT_TRUE(checkHeader(format(16384, 16384, 1), UINT64_MAX).ok());
  EXPECT_EQ(checkHeader(format(0, 1, 8), UINT64_MAX).error().code, ErrorCode::Malformed);
  EXPECT_EQ(checkHeader(format(-1, 1, 8), UINT64_MAX).error().code, ErrorCode::Malformed);
  EXPECT_EQ(checkHeader(format(1, 0, 8), UINT64_MAX).error().code, ErrorCode::Malformed);
  // RLE data is not held to the bytes that follow (it expands); only the buffer limit.
  DibFormat rle = format(16384, 4096, 8);
  rle.compression = BI_RLE8;
  EXPECT_TRUE(checkHeader(rle, 2).ok());
  rle.height = 16385;
  EXPECT_EQ(checkHeader(rle, 2).error().code, ErrorCode::OverLimit);
}

TEST(DibDecoderTest, HeightExtremesAreRefusedWithoutOverflow) {
  // INT32_MIN is the hardest value, since its magnitude 2^31 does not fit in int32_t and negating
  // it there would overflow. With only four pixel bytes present, OverLimit also shows that the
  // size limit is judged before the length of the data.
  for (int32_t height : {INT32_MIN, INT32_MAX, -16385, 16385}) {
    SCOPED_TRACE(height);
    expectRefused(decodePacked(packedDib({.height = height, .bitCount = 24, .pixels = {0, 0, 0, 0}})),
                  ErrorCode::OverLimit, "extreme height");
  }
}

struct RefusedCase {
  const char* name;
  DibSpec form;
  ErrorCode code;
};

TEST(DibDecoderTest, RefusesBrokenAndUnsupportedHeaders) {
  // More than a 1 x 1 picture needs, so that missing pixels are not what gets a case refused.
  const std::vector<uint8_t> pixels(64, 0);
  // Bit count 0 is Malformed by itself but Unsupported with BI_PNG, so the compression is judged
  // first. In a 64-byte header compression 3 means Huffman, not bit fields. The overlapping masks
  // share bit 0x0400, and 0x0A00 leaves bit 0x0400 out between two set ones.
  const std::vector<RefusedCase> cases = {
      {"header size 11", {.headerSize = 11}, ErrorCode::Unsupported},
      {"header size 15", {.headerSize = 15}, ErrorCode::Unsupported},
      {"header size 65", {.headerSize = 65}, ErrorCode::Unsupported},
      {"header size 107", {.headerSize = 107}, ErrorCode::Unsupported},
      {"header size 125", {.headerSize = 125}, ErrorCode::Unsupported},
      {"bit count 0", {.bitCount = 0}, ErrorCode::Malformed},
      {"bit count 2", {.bitCount = 2}, ErrorCode::Malformed},
      {"bit count 30000", {.bitCount = 30000}, ErrorCode::Malformed},
      {"planes 2", {.planes = 2}, ErrorCode::Malformed},
      {"JPEG", {.bitCount = 24, .compression = BI_JPEG}, ErrorCode::Unsupported},
      {"PNG with bit count 0", {.bitCount = 0, .compression = BI_PNG}, ErrorCode::Unsupported},
      {"compression 7", {.compression = 7}, ErrorCode::Unsupported},
      {"RLE8 at 4 bits", {.bitCount = 4, .compression = BI_RLE8}, ErrorCode::Malformed},
      {"RLE4 at 8 bits", {.bitCount = 8, .compression = BI_RLE4}, ErrorCode::Malformed},
      {"RLE8 top-down", {.height = -1, .bitCount = 8, .compression = BI_RLE8}, ErrorCode::Malformed},
      {"bit fields at 24 bits",
       {.bitCount = 24, .compression = BI_BITFIELDS, .masks = {0xFF, 0xFF00, 0xFF0000}},
       ErrorCode::Malformed},
      {"bit fields at 8 bits",
       {.bitCount = 8, .compression = BI_BITFIELDS, .masks = {0xE0, 0x1C, 0x03}},
       ErrorCode::Malformed},
      {"OS/2 2.x Huffman", {.headerSize = 64, .bitCount = 1, .compression = 3}, ErrorCode::Unsupported},
      {"OS/2 2.x RLE24", {.headerSize = 64, .bitCount = 24, .compression = 4}, ErrorCode::Unsupported},
      {"mask with a gap",
       {.bitCount = 16, .compression = BI_BITFIELDS, .masks = {0xF000, 0x0A00, 0x001F}},
       ErrorCode::Malformed},
      {"overlapping masks",
       {.bitCount = 16, .compression = BI_BITFIELDS, .masks = {0xFC00, 0x07E0, 0x001F}},
       ErrorCode::Malformed},
      {"mask beyond 16 bits",
       {.bitCount = 16, .compression = BI_BITFIELDS, .masks = {0x1F0000, 0x07E0, 0x001F}},
       ErrorCode::Malformed},
  };
  for (RefusedCase c : cases) {
    SCOPED_TRACE(c.name);
    c.form.pixels = pixels;
    expectRefused(decodePacked(packedDib(c.form)), c.code, c.name);
    expectRefused(decodeFile(bitmapFile(c.form)), c.code, c.name);
  }
}

// Unlike 2 planes, which are refused, a plane count of 0 is tolerated.
TEST(DibDecoderTest, PlanesZeroIsRead) {
  EXPECT_TRUE(decodePacked(packedDib({.planes = 0, .bitCount = 24, .pixels = {0, 0, 0, 0}})).ok());
}

}  // namespace
}  // namespace glyph
