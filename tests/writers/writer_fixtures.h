#pragma once
// Pictures built in code for the writer, conversion and file reader tests: icon images in
// header-and-pixels form, .ico and .bmp files of them, handles that release themselves,
// and a test base that checks no image object or file handle is left behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/image_item_list.h"
#include "formats/images/bitmap_info_header.h"
#include "win32/images/image_handles.h"
#include "support/byte_builder.h"
#include "support/ico_builder.h"
#include "support/item_builders.h"
#include "support/temp_dir.h"

namespace glyph::wtest {

using test::readFile;
using test::sharedCorpus;
using test::TempDir;
using Bytes = std::vector<uint8_t>;

using test::get16;
using test::get32;
using test::put16;
using test::put32;
using test::putBitmapFileHeader;
using test::strideOf;

// One icon image as icon files store it.
struct IconPicture {
  int32_t width = 0;
  int32_t height = 0;  // the picture's; the header holds twice this
  uint16_t bitCount = 0;
  std::vector<RgbQuad> palette;  // 2^bitCount entries up to 8 bits
  Bytes colour;                  // colour rows, bottom-up, padding bytes 0
  Bytes mask;                    // AND rows, bottom-up, padding bits 0

  Bytes Encode() const;
};

// A picture with distinct neighbouring pixels, a palette of distinct colours and, unless
// opaque, a patterned mask. 32 bits: alpha follows the mask (0 where transparent).
IconPicture patternIcon(int32_t width, int32_t height, uint16_t bitCount, uint32_t seed, bool opaque = false);
// A 1-bit picture with palette black, white (a monochrome icon once made).
IconPicture monochromeIcon(int32_t width, int32_t height, uint32_t seed);
// Sets the mask bit of pixel (x, y), y counted from the bottom row.
void setMaskBit(IconPicture& picture, uint32_t x, uint32_t y);

using test::IcoEntry;
IcoEntry entryFor(const IconPicture& picture);
Bytes icoFile(const std::vector<IcoEntry>& entries, uint16_t type = 1, int count = -1);

// A .bmp file: 14-byte header, 40-byte info header, palette, rows.
Bytes bmpFile(const IconPicture& picture);

// A bitmap handle of the given depth, patterned, with a palette of distinct colours.
HBITMAP makeBitmap(int32_t width, int32_t height, uint16_t bitCount, uint32_t seed);

// An icon or bitmap handle released at the end of a scope.
class OwnedIcon {
 public:
  explicit OwnedIcon(HICON icon = 0) : icon_(icon) {}
  explicit OwnedIcon(const IconPicture& picture);
  ~OwnedIcon() {
    if (icon_ != 0) DestroyIcon(icon_);
  }
  OwnedIcon(const OwnedIcon&) = delete;
  OwnedIcon& operator=(const OwnedIcon&) = delete;
  HICON get() const { return icon_; }

 private:
  HICON icon_;
};

class OwnedBitmap {
 public:
  explicit OwnedBitmap(HBITMAP bitmap = 0) : bitmap_(bitmap) {}
  ~OwnedBitmap() {
    if (bitmap_ != 0) DeleteObject(bitmap_);
  }
  OwnedBitmap(const OwnedBitmap&) = delete;
  OwnedBitmap& operator=(const OwnedBitmap&) = delete;
  HBITMAP get() const { return bitmap_; }

 private:
  HBITMAP bitmap_;
};

// Items and their release: the shared builders.
using test::BitmapItemOf;
using test::DestroyIcons;
using test::IconItemOf;

// Every test leaves the live image objects and open file handles as it found them.
class WriterTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  TempDir dir;

 private:
  size_t objects_ = 0;
  size_t files_ = 0;
};

// The image of one written icon file entry: its bytes in image at its offset.
Bytes imageOfEntry(const Bytes& ico, int entry);

}  // namespace glyph::wtest
