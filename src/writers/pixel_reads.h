#pragma once
// Reading pixels back out of bitmap handles through GetDIBits, with the packed DibHeader
// block, for the conversions between bitmaps and icons.
#include <cstdint>
#include <span>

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
// they are released here unless taken (they share the icon's pixels, so they cost little).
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

// Query form: header takes the bitmap's width, height and own depth. False when the
// platform refuses or the size is not that of a picture within the limits.
bool QueryBitmap(HDC dc, HBITMAP bitmap, DibHeader& header);
// Fetch form: lines rows from startLine in header's depth into pixels, and the palette
// behind the header; header and palette are unpacked. True when every row came back.
bool FetchRows(HDC dc, HBITMAP bitmap, DibHeader& header, uint32_t startLine, uint32_t lines,
               std::span<uint8_t> pixels);
// Packs header and palette into out (header.PackedSize() bytes) and gives the block back.
// Written blocks carry 0 in each palette entry's fourth byte, whatever the source held.
bool StorePackedHeader(DibHeader& header, std::span<uint8_t> out);

}  // namespace glyph
