/*
 * Checks decodePng against pictures whose samples are computed, not loaded. For each format,
 * writePng packs the values of sampleAt into rows and has them encoded, and expectedAt works out
 * from the same values which blue, green, red and alpha must come back. The decoded bitmap is 32
 * bits deep and stored bottom-up, with a 1-bit mask set where alpha is 0. Limits are tested with
 * small files whose header claims any size, and damage by cutting or changing a valid file.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <string>

#include "formats/bytes/byte_reader.h"
#include "formats/images/png_decoder.h"
#include "support/png_encoder.h"

namespace glyph {
namespace {

// What a test picture holds, sample by sample: every value is known before the file exists,
// so the expected colours come from the PNG rules, not from a decoder.
struct PngFixture {
  const char* name;
  int colourType;
  int bitDepth;
  bool interlaced = false;
  bool transparency = false;  // a tRNS chunk
};

// Thirteen is not a multiple of 8, so mask rows and low-depth rows end inside a byte, where
// packing mistakes show.
constexpr uint32_t kWidth = 13;
constexpr uint32_t kHeight = 7;
// Fewer than the 16 indices that 4 bits allow. At 1 and 2 bits the palette is cut to 2 and 4
// entries, so users of this value take the smaller of the two.
constexpr unsigned kPaletteSize = 11;

unsigned channelsOf(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_RGB:
      return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return 4;
    default:
      return 1;
  }
}

// Alpha is the last channel where there is one: channel 1 of grey with alpha, channel 3 of RGBA.
bool isAlphaChannel(const PngFixture& fixture, unsigned channel) {
  return (fixture.colourType & PNG_COLOR_MASK_ALPHA) != 0 && channel + 1 == channelsOf(fixture.colourType);
}

// Depends on nothing but its arguments. writePng and expectedAt call it separately and must get
// the same value for the same pixel, so it cannot keep state or use a random source.
unsigned sampleAt(const PngFixture& fixture, uint32_t x, uint32_t y, unsigned channel) {
  const unsigned top = (1u << fixture.bitDepth) - 1;
  // Clear pixels scattered over every column, in whole groups of 8 and in the last few.
  if (isAlphaChannel(fixture, channel) && (x + 2 * y) % 5 == 0) return 0;
  // Unsigned products wrap, which is well defined, so the values are the same on every platform
  // with 32-bit unsigned.
  const unsigned h = (x * 73856093u) ^ (y * 19349663u) ^ (channel * 83492791u) ^ 0x5bd1e995u;
  const unsigned value = (h ^ (h >> 13)) * 2654435761u >> 8;
  // Keeps an index inside the palette that writePng stores: below 2 at 1 bit, below 4 at 2 bits,
  // below 11 at 4 and 8 bits.
  if (fixture.colourType == PNG_COLOR_TYPE_PALETTE) return value % std::min(kPaletteSize, top + 1);
  return value & top;
}

// With i at most 10 nothing overflows a byte: the last entry is 230, 165, 100. Each entry has its
// own colour, so a wrong index shows.
png_color paletteEntry(unsigned i) {
  return {static_cast<png_byte>(i * 23), static_cast<png_byte>(255 - i * 9), static_cast<png_byte>(i * i)};
}
// Entry 0 is fully clear and entry 5 has alpha 200, which covers clear and partly clear palette
// colours.
png_byte paletteAlpha(unsigned i) { return static_cast<png_byte>(i * 40); }  // for entries 0..5

std::vector<uint8_t> writePng(const PngFixture& fixture) {
  test::PngPicture picture;
  picture.width = kWidth;
  picture.height = kHeight;
  picture.colourType = fixture.colourType;
  picture.bitDepth = fixture.bitDepth;
  picture.interlaced = fixture.interlaced;
  if (fixture.colourType == PNG_COLOR_TYPE_PALETTE) {
    const unsigned entries = std::min(kPaletteSize, 1u << fixture.bitDepth);
    for (unsigned i = 0; i < entries; ++i) {
      const png_color c = paletteEntry(i);
      picture.palette.push_back({c.red, c.green, c.blue});
    }
    if (fixture.transparency) {
      // The tRNS list is shorter than the palette in the fixtures that use it. PNG treats entries
      // without a value as opaque, so entries 6 to 10 must come back with alpha 255.
      for (unsigned i = 0; i < std::min(6u, entries); ++i) picture.paletteAlpha.push_back(paletteAlpha(i));
    }
  } else if (fixture.transparency) {
    // The colour of pixel (0, 0) is the transparent one.
    picture.transparentColour = {static_cast<uint16_t>(sampleAt(fixture, 0, 0, 0)),
                                 static_cast<uint16_t>(sampleAt(fixture, 0, 0, 1)),
                                 static_cast<uint16_t>(sampleAt(fixture, 0, 0, 2))};
  }
  const unsigned channels = channelsOf(fixture.colourType);
  // Rounds up to whole bytes: 13 grey pixels at 2 bits are 26 bits, hence 4 bytes.
  const size_t rowBytes = (kWidth * channels * static_cast<unsigned>(fixture.bitDepth) + 7) / 8;
  // The rows must start at 0, because samples below 16 bits are ORed into their bytes.
  picture.rows.assign(kHeight, std::vector<uint8_t>(rowBytes, 0));
  auto& rows = picture.rows;
  for (uint32_t y = 0; y < kHeight; ++y) {
    for (uint32_t x = 0; x < kWidth; ++x) {
      for (unsigned c = 0; c < channels; ++c) {
        const unsigned v = sampleAt(fixture, x, y, c);
        const size_t bit = (static_cast<size_t>(x) * channels + c) * static_cast<unsigned>(fixture.bitDepth);
        // PNG stores 16-bit samples with the high byte first.
        if (fixture.bitDepth == 16) {
          rows[y][bit / 8] = static_cast<png_byte>(v >> 8);
          rows[y][bit / 8 + 1] = static_cast<png_byte>(v);
        } else {
          // The first pixel takes the highest bits of a byte. At 2 bits, grey pixel 5 starts at
          // bit 10: byte 1, shifted left by 8 - 2 - 2 = 4.
          rows[y][bit / 8] = static_cast<png_byte>(
              rows[y][bit / 8] | (v << (8u - static_cast<unsigned>(fixture.bitDepth) - bit % 8u)));
        }
      }
    }
  }
  return test::encodePng(picture);
}

// At 16 bits only the high byte is kept. Lower depths are stretched to the full range without
// rounding, as 255 divides evenly by 1, 3, 15 and 255: a 2-bit 2 becomes 170.
uint8_t to8(const PngFixture& fixture, unsigned v) {
  if (fixture.bitDepth == 16) return static_cast<uint8_t>(v >> 8);
  return static_cast<uint8_t>(v * 255 / ((1u << fixture.bitDepth) - 1));
}

// Blue, green, red, alpha of pixel (x, y) by the PNG rules.
std::array<uint8_t, 4> expectedAt(const PngFixture& fixture, uint32_t x, uint32_t y) {
  auto s = [&](unsigned c) { return sampleAt(fixture, x, y, c); };
  switch (fixture.colourType) {
    case PNG_COLOR_TYPE_PALETTE: {
      const png_color c = paletteEntry(s(0));
      const uint8_t a = fixture.transparency && s(0) < 6 ? paletteAlpha(s(0)) : 255;
      return {c.blue, c.green, c.red, a};
    }
    case PNG_COLOR_TYPE_GRAY: {
      const uint8_t g = to8(fixture, s(0));
      // Compares the full samples, before to8 shortens them. At 16 bits 0x1234 and 0x1256 both
      // become 0x12, yet only the one equal to the tRNS value is clear.
      const bool clear = fixture.transparency && s(0) == sampleAt(fixture, 0, 0, 0);
      return {g, g, g, static_cast<uint8_t>(clear ? 0 : 255)};
    }
    case PNG_COLOR_TYPE_GRAY_ALPHA: {
      const uint8_t g = to8(fixture, s(0));
      return {g, g, g, to8(fixture, s(1))};
    }
    case PNG_COLOR_TYPE_RGB: {
      // All three samples must match; a pixel that shares only one or two with the transparent
      // colour stays opaque.
      const bool clear = fixture.transparency && s(0) == sampleAt(fixture, 0, 0, 0) &&
                         s(1) == sampleAt(fixture, 0, 0, 1) && s(2) == sampleAt(fixture, 0, 0, 2);
      return {to8(fixture, s(2)), to8(fixture, s(1)), to8(fixture, s(0)),
              static_cast<uint8_t>(clear ? 0 : 255)};
    }
    default:
      return {to8(fixture, s(2)), to8(fixture, s(1)), to8(fixture, s(0)), to8(fixture, s(3))};
  }
}

Result<IconImage> decode(const std::vector<uint8_t>& bytes) {
  return decodePng(ByteView(bytes.data(), bytes.size()));
}

TEST(PngDecoderTest, EveryFormatBecomesBgraBottomUpWithAMaskWhereAlphaIsZero) {
  const PngFixture fixtures[] = {
      {"grey 1", PNG_COLOR_TYPE_GRAY, 1},
      {"grey 2", PNG_COLOR_TYPE_GRAY, 2},
      {"grey 4", PNG_COLOR_TYPE_GRAY, 4},
      {"grey 8", PNG_COLOR_TYPE_GRAY, 8},
      {"grey 16", PNG_COLOR_TYPE_GRAY, 16},
      {"grey 8 tRNS", PNG_COLOR_TYPE_GRAY, 8, false, true},
      {"grey 16 tRNS", PNG_COLOR_TYPE_GRAY, 16, false, true},
      {"grey 2 interlaced", PNG_COLOR_TYPE_GRAY, 2, true},
      {"grey alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
      {"grey alpha 16", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
      {"rgb 8", PNG_COLOR_TYPE_RGB, 8},
      {"rgb 16", PNG_COLOR_TYPE_RGB, 16},
      {"rgb 8 tRNS", PNG_COLOR_TYPE_RGB, 8, false, true},
      {"rgba 8", PNG_COLOR_TYPE_RGB_ALPHA, 8},
      {"rgba 16", PNG_COLOR_TYPE_RGB_ALPHA, 16},
      {"rgba 8 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
      {"palette 1", PNG_COLOR_TYPE_PALETTE, 1},
      {"palette 2", PNG_COLOR_TYPE_PALETTE, 2},
      {"palette 4", PNG_COLOR_TYPE_PALETTE, 4},
      {"palette 8", PNG_COLOR_TYPE_PALETTE, 8},
      {"palette 4 tRNS", PNG_COLOR_TYPE_PALETTE, 4, false, true},
      {"palette 8 tRNS interlaced", PNG_COLOR_TYPE_PALETTE, 8, true, true},
  };
  for (const PngFixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.name);
    auto icon = decode(writePng(fixture));
    ASSERT_TRUE(icon.ok()) << icon.error().message;
    ASSERT_TRUE(icon->color.has_value());
    const Dib& dib = *icon->color;
    EXPECT_EQ(dib.width, static_cast<int32_t>(kWidth));
    EXPECT_EQ(dib.height, static_cast<int32_t>(kHeight));
    EXPECT_EQ(dib.bitCount, 32);
    EXPECT_TRUE(dib.hasAlpha);
    EXPECT_TRUE(dib.palette.empty());
    ASSERT_EQ(dib.bits.size(), kWidth * 4 * kHeight);
    const Dib& mask = icon->mask;
    EXPECT_EQ(mask.width, static_cast<int32_t>(kWidth));
    EXPECT_EQ(mask.height, static_cast<int32_t>(kHeight));
    EXPECT_EQ(mask.bitCount, 1);
    ASSERT_EQ(mask.bits.size(), size_t{4} * kHeight);  // 13 bits padded to 4 bytes a row
    for (uint32_t y = 0; y < kHeight; ++y) {
      // Picture row 0 is the last one in memory: for y = 0 the mask row starts at 6 * 4 = 24.
      const uint8_t* maskRow = mask.bits.data() + (kHeight - 1 - y) * 4;
      for (uint32_t x = 0; x < kWidth; ++x) {
        // Rows of 13 pixels at 4 bytes are 52 bytes, already a multiple of 4, so no padding enters
        // the index.
        const uint8_t* p = dib.bits.data() + ((kHeight - 1 - y) * kWidth + x) * 4;
        const std::array<uint8_t, 4> got{p[0], p[1], p[2], p[3]};
        const std::array<uint8_t, 4> expected = expectedAt(fixture, x, y);
        ASSERT_EQ(got, expected) << x << "," << y;
        const bool clear = (maskRow[x / 8] & (0x80u >> (x % 8))) != 0;
        ASSERT_EQ(clear, expected[3] == 0) << x << "," << y;
      }
      // The bits past the last pixel and the padding bytes stay 0.
      EXPECT_EQ(maskRow[1] & 0x07, 0) << y;
      EXPECT_EQ(maskRow[2] | maskRow[3], 0) << y;
    }
  }
}

// A PNG made of the signature, an IHDR of our choosing and an IEND: enough for the header
// checks, which must refuse before any pixel buffer exists.
std::vector<uint8_t> headerOnlyPng(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // Appends length, type, data and checksum, numbers with the high byte first. The CRC covers type
  // and data but not the length, which is why those two are gathered in body. It has to be right,
  // or a decoder could refuse the file for its checksum and the header limits would go untested.
  auto chunk = [&out](const char* type, const std::vector<uint8_t>& data) {
    const auto length = static_cast<uint32_t>(data.size());
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(length >> (8 * i)));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    const auto crc = static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size())));
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  };
  std::vector<uint8_t> ihdr;
  for (uint32_t v : {width, height}) {
    for (int i = 3; i >= 0; --i) ihdr.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  // After depth and colour type come compression, filter and interlace method, all 0.
  ihdr.insert(ihdr.end(), {bitDepth, colourType, 0, 0, 0});
  chunk("IHDR", ihdr);
  chunk("IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  chunk("IEND", {});
  return out;
}

TEST(PngDecoderTest, RefusesHeadersPastTheLimits) {
  struct Case {
    const char* name;
    uint32_t width, height;
    ErrorCode code;
  };
  // The first two pictures are tiny in bytes, so only the side limit can refuse them. 16384 by
  // 16384 at 4 bytes a pixel is 1 GiB. 8192 by 8192 is exactly 256 MiB and so within the size
  // limit; it fails because the few bytes of IDAT could never inflate to that much.
  const Case cases[] = {
      {"wider than 16384", 16385, 1, ErrorCode::OverLimit},
      {"higher than 16384", 1, 16385, ErrorCode::OverLimit},
      {"over 256 MiB", 16384, 16384, ErrorCode::OverLimit},
      {"more than the data can inflate to", 8192, 8192, ErrorCode::Truncated},
      {"width 0", 0, 5, ErrorCode::Malformed},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    auto result = decode(headerOnlyPng(tc.width, tc.height, 8, PNG_COLOR_TYPE_RGB_ALPHA));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, tc.code) << result.error().message;
  }
  // A bit depth that the colour type does not allow.
  EXPECT_FALSE(decode(headerOnlyPng(4, 4, 3, PNG_COLOR_TYPE_RGB)).ok());
}

TEST(PngDecoderTest, RefusesBrokenStreamsAndKeepsSoundOnes) {
  const std::vector<uint8_t> good = writePng({"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, true});
  ASSERT_TRUE(decode(good).ok());
  // Cut anywhere before the pixel data is complete: refused, never read past the end.
  for (size_t size = 0; size + 12 < good.size(); size += 7) {
    // The loop stops before the last 12 bytes, which are the whole IEND chunk: length, type and
    // checksum, no data. Every cut tried here therefore loses part of what comes before it.
    EXPECT_FALSE(decode(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(size))).ok())
        << size;
  }
  // Without its closing IEND chunk the picture is still whole.
  EXPECT_TRUE(decode(std::vector<uint8_t>(good.begin(), good.end() - 12)).ok());
  // A damaged IDAT checksum.
  std::vector<uint8_t> damaged = good;
  // Counting back past the 12 bytes of IEND, this is the last byte of the IDAT checksum. XOR with
  // 0xFF is sure to change it.
  damaged[damaged.size() - 13] ^= 0xFF;
  EXPECT_FALSE(decode(damaged).ok());
  // Not a PNG at all.
  std::vector<uint8_t> junk(64, 0x42);
  EXPECT_FALSE(decode(junk).ok());
  // An empty vector may hand over a null pointer with size 0, which must be refused without being
  // read.
  EXPECT_FALSE(decode({}).ok());
}

}  // namespace
}  // namespace glyph
