#pragma once
// Reading pixels back out of bitmap handles through GetDIBits, with the packed DibHeader
// block, for the writers and the conversions.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/dib_header.h"
#include "win32/images/image_handles.h"

namespace glyph {

// The screen's drawing context for the length of one operation.
class ScreenContext {
 public:
  ScreenContext() : dc_(GetDC(0)) {}
  ~ScreenContext() {
    if (dc_ != 0) ReleaseDC(0, dc_);
  }
  ScreenContext(const ScreenContext&) = delete;
  ScreenContext& operator=(const ScreenContext&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

// The colour and mask bitmaps that GetIconInfo hands out. They belong to the caller, so
// they are released here unless taken.
class IconBitmaps {
 public:
  explicit IconBitmaps(HICON icon);
  ~IconBitmaps();
  IconBitmaps(const IconBitmaps&) = delete;
  IconBitmaps& operator=(const IconBitmaps&) = delete;

  bool ok() const { return ok_; }
  HBITMAP color() const { return info_.hbmColor; }
  HBITMAP mask() const { return info_.hbmMask; }
  // A monochrome icon has no colour bitmap: its mask holds AND rows above XOR rows.
  bool monochrome() const { return info_.hbmColor == 0; }
  // Hands the colour bitmap to the caller, who releases it from now on.
  HBITMAP TakeColor();

 private:
  ICONINFO info_{};
  bool ok_ = false;
};

// The depths a written picture may have. Any other recorded depth (a hostile entry may
// claim 3 or 999) falls back to the picture's own.
uint16_t OutputDepth(uint16_t wanted, uint16_t own);
// Palette entries at a depth: 2^bpp up to 8 bits, none above.
int32_t PaletteLength(uint16_t bitCount);
// Bytes of rows rows of bitCount * width bits, each padded to 4 bytes; nullopt when that
// exceeds the colour limit that the readers share.
std::optional<uint32_t> RowsSize(uint16_t bitCount, uint32_t width, uint32_t rows);

// Query form: header takes the bitmap's width, height and own depth. False when the
// platform refuses or the size is not that of a picture within the limits.
bool QueryBitmap(HDC dc, HBITMAP bitmap, DibHeader& header);
// Fetch form: lines rows from startLine in header's depth into pixels, and the palette
// behind the header; header and palette are unpacked. True when every row came back.
bool FetchRows(HDC dc, HBITMAP bitmap, DibHeader& header, uint32_t startLine, uint32_t lines,
               std::span<uint8_t> pixels);
// Mask rows at 1 bit per pixel, through a copy of header with room for the two palette
// entries the platform fills in (not used).
bool FetchMaskRows(HDC dc, HBITMAP mask, const BitmapInfoHeader& header, uint32_t startLine,
                   uint32_t lines, std::span<uint8_t> pixels);

// A zeroed buffer of size bytes, or nullopt when the memory cannot be had.
std::optional<std::vector<uint8_t>> TryAllocate(size_t size);

}  // namespace glyph
