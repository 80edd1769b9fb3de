// The public bitmap test suite: every good file loads and shows the pixels that an
// independent decoder (ImageMagick) shows; every bad file is refused or loads cleanly, as the
// named list below says, so that any change in behaviour shows.
//
// What is compared is what a user sees. Pictures without alpha are compared in red, green and
// blue only: GetDIBits gives their alpha as 0 (no alpha), ImageMagick as 255 (opaque), and both
// mean an opaque picture. Channels of fewer than 8 bits (16-bit files) may differ by less than
// one step of the stored channel, since decoders widen 5 and 6 bits to 8 by different rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "formats/bytes/limits.h"
#include "formats/images/dib_decoder.h"
#include "win32/images/image_handles.h"
#include "formats/modules/resource_name.h"
#include "support/reference_decoder.h"
#include "support/temp_dir.h"

namespace glyph {
namespace {

namespace fs = std::filesystem;

class BmpSuiteTest : public testing::Test {
 protected:
  void SetUp() override { objectsBefore_ = LiveObjectCount(); }
  void TearDown() override {
    EXPECT_EQ(LiveObjectCount(), objectsBefore_) << "an image object was not released";
  }

 private:
  size_t objectsBefore_ = 0;
};

std::vector<fs::path> filesIn(const std::string& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(test::sharedCorpus() / "bmpsuite" / folder)) {
    if (entry.path().extension() == ".bmp") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

HBITMAP loadFile(const fs::path& path) {
  return LoadImageA(nullptr, ResourceName::Text(path.string()), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
}

// The bitmap's pixels through GetDIBits at 32 bits: BGRA rows bottom-up, as the writers read
// them. Empty when GetDIBits fails.
std::vector<uint8_t> fetch32(HBITMAP bitmap, int32_t& width, int32_t& height) {
  const HDC dc = GetDC();
  std::vector<uint8_t> info(40, 0);
  info[0] = 40;
  std::vector<uint8_t> pixels;
  if (GetDIBits(dc, bitmap, 0, 0, {}, info, DIB_RGB_COLORS) != 0) {
    ByteReader reader(ByteView(info.data(), info.size()));
    BitmapInfoHeader header = *parseBitmapInfoHeader(reader);
    width = header.biWidth;
    height = header.biHeight;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    storeBitmapInfoHeader(header, info.data());
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const auto rows = static_cast<uint32_t>(height);
    if (GetDIBits(dc, bitmap, 0, rows, pixels, info, DIB_RGB_COLORS) != height) pixels.clear();
  }
  ReleaseDC(0, dc);
  return pixels;
}

TEST_F(BmpSuiteTest, GoodFilesShowTheReferencePixels) {
  GLYPHCRATE_NEEDS_CORPUS();
  ASSERT_TRUE(test::referenceToolAvailable(test::ReferenceTool::ImageMagick))
      << "/usr/bin/convert is missing";
  const std::vector<fs::path> files = filesIn("g");
  ASSERT_GE(files.size(), 20u);
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    const HBITMAP bitmap = loadFile(path);
    ASSERT_NE(bitmap, 0u) << "a good file is refused";
    const Dib* dib = FindBitmap(bitmap);
    ASSERT_NE(dib, nullptr);
    const bool hasAlpha = dib->hasAlpha;
    const int tolerance = dib->bitCount == 16 ? 7 : 0;

    int32_t width = 0, height = 0;
    const std::vector<uint8_t> ours = fetch32(bitmap, width, height);
    EXPECT_TRUE(DeleteObject(bitmap));
    ASSERT_FALSE(ours.empty()) << "GetDIBits failed";

    auto reference = test::referenceDecode(path.string());
    ASSERT_TRUE(reference.has_value()) << "the reference decoder refuses a good file";
    ASSERT_EQ(width, reference->width);
    ASSERT_EQ(height, reference->height);
    int mismatches = 0;
    for (int y = 0; y < height && mismatches < 5; ++y) {
      const uint8_t* row = ours.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4;
      for (int x = 0; x < width && mismatches < 5; ++x) {
        const uint8_t* bgra = row + x * 4;
        const uint8_t* rgba = reference->pixel(x, y);
        const int diffs[] = {bgra[2] - rgba[0], bgra[1] - rgba[1], bgra[0] - rgba[2],
                             hasAlpha ? bgra[3] - rgba[3] : 0};
        if (std::any_of(std::begin(diffs), std::end(diffs), [&](int d) { return std::abs(d) > tolerance; })) {
          ++mismatches;
          ADD_FAILURE() << "pixel (" << x << ", " << y << " from the top): ours BGRA " << int(bgra[0]) << ","
                        << int(bgra[1]) << "," << int(bgra[2]) << "," << int(bgra[3]) << ", reference RGBA "
                        << int(rgba[0]) << "," << int(rgba[1]) << "," << int(rgba[2]) << "," << int(rgba[3]);
        }
      }
    }
  }
}

// What each bad file does today. A file that is not listed fails the test, so a new file in
// the suite, or a change in what the decoder does with one, is noticed.
const std::map<std::string, bool>& badFileOutcomes() {
  static const std::map<std::string, bool> loads = {
      {"badbitcount.bmp", false},  // bit count 30000
      {"badbitssize.bmp", true},   // biSizeImage is wrong; uncompressed pixels do not need it
      {"baddens1.bmp", true},      // absurd pixels-per-metre values are not used
      {"baddens2.bmp", true},       {"badfilesize.bmp", true},  // bfSize is not examined
      {"badheadersize.bmp", false},                             // header size 66 is none of the known ones
      {"badpalettesize.bmp", true},  // biClrUsed far above 256: capped, and ends at the pixels
      {"badplanes.bmp", false},      // planes 30000
      {"badrle.bmp", true},          // runs past the row's end are cut at the row
      {"badwidth.bmp", false},       // negative width
      {"pal8badindex.bmp", true},    // indices past the 101-entry palette read as black
      {"reallybig.bmp", false},      // 3,000,000 x 2,000,000 pixels: over the limits
      {"rletopdown.bmp", false},     // RLE rows cannot be top-down
      {"shortfile.bmp", false},      // the pixels are cut off
  };
  return loads;
}

TEST_F(BmpSuiteTest, BadFilesAreRefusedOrLoadCleanly) {
  GLYPHCRATE_NEEDS_CORPUS();
  const std::vector<fs::path> files = filesIn("b");
  ASSERT_EQ(files.size(), badFileOutcomes().size()) << "the suite and the named list differ";
  for (const fs::path& path : files) {
    const std::string name = path.filename().string();
    SCOPED_TRACE(name);
    const auto expected = badFileOutcomes().find(name);
    ASSERT_NE(expected, badFileOutcomes().end()) << "not in the named list";

    const std::vector<uint8_t> bytes = test::readFile(path.string());
    auto decoded = decodeBitmapFile(ByteView(bytes.data(), bytes.size()));
    EXPECT_EQ(decoded.ok(), expected->second) << (decoded.ok() ? "loads" : decoded.error().message);
    const HBITMAP bitmap = loadFile(path);
    EXPECT_EQ(bitmap != 0, expected->second);
    if (bitmap == 0) continue;

    // Every pixel is read back (under the sanitizers, this proves the rows are all there).
    const Dib* dib = FindBitmap(bitmap);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->bits.size(), static_cast<size_t>(dib->stride()) * static_cast<size_t>(dib->height));
    int32_t width = 0, height = 0;
    const std::vector<uint8_t> pixels = fetch32(bitmap, width, height);
    EXPECT_FALSE(pixels.empty());
    if (name == "pal8badindex.bmp") {
      ASSERT_EQ(dib->palette.size(), 101u);
      size_t pastPalette = 0;
      for (size_t row = 0; row < static_cast<size_t>(height); ++row) {
        for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
          if (dib->bits[row * dib->stride() + x] < dib->palette.size()) continue;
          ++pastPalette;
          const uint8_t* bgra = pixels.data() + (row * static_cast<size_t>(width) + x) * 4;
          EXPECT_EQ(bgra[0] | bgra[1] | bgra[2], 0) << "index past the palette is not black";
        }
      }
      EXPECT_GT(pastPalette, 0u);
    }
    EXPECT_TRUE(DeleteObject(bitmap));
  }
}

}  // namespace
}  // namespace glyph
