#pragma once
// Comparing pictures as independent decoders see them, for the round-trip tests.
#include <filesystem>
#include <optional>
#include <string>

#include "support/reference_decoder.h"
#include "writers/writer_fixtures.h"

namespace glyph::wtest {

using test::ReferenceTool;
using test::RgbaImage;

struct PixelTolerance {
  int colour = 0;                // largest difference allowed in red, green or blue
  bool alpha = true;             // compare alpha too
  bool colourWhereClear = true;  // compare the colour of fully transparent pixels too
};

// A writer test that compares with ImageMagick's reading, skipped where it is missing.
class ReferenceRoundTripTest : public WriterTest {
 protected:
  void SetUp() override {
    WriterTest::SetUp();
    if (!test::referenceToolAvailable(ReferenceTool::ImageMagick)) GTEST_SKIP() << "no ImageMagick";
  }
};

// "" when the two pictures agree; otherwise what differs first and how many pixels do.
std::string differences(const RgbaImage& expected, const RgbaImage& actual, PixelTolerance tolerance = {});

// The files of a folder, sorted by name.
std::vector<std::string> filesIn(const std::filesystem::path& folder);

bool isPng(const Bytes& image);
// The pixel rows, palette and mask of an icon image block: everything behind its header.
Bytes behindHeader(const Bytes& image);
// True when an icon image block is stored exactly as our writer stores it at its depth: a
// 40-byte header, a full palette, black before white if monochrome, rows padded rightly.
bool storedAsWeWriteIt(const Bytes& image);

// Where a source bitmap file stores its rows plainly (a header of 40 bytes or more, no
// compression, bottom-up), the written file must hold the same palette and row bytes.
void expectSameStoredBitmap(const Bytes& source, const Bytes& written);
// A packed bitmap (as RT_BITMAP resources hold it) behind a 14-byte file header.
Bytes bitmapFileFromPacked(const Bytes& packed);

// The image of entry i as a one-image .ico file, for a reference decoder to read alone.
Bytes singleImageIco(const Bytes& image, uint8_t width, uint8_t height, uint16_t bitCount);

}  // namespace glyph::wtest
