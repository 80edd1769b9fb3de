/*
 * Reads icon and bitmap handles back through GetDIBits. A header is packed into one block, the
 * platform fills that block, and Unpack carries the answer back into the header, even when the
 * call failed.
 */
#include "writers/pixel_reads.h"

#include <algorithm>

#include "formats/bytes/limits.h"
#include "formats/images/dib_convert.h"

namespace glyph {

IconBitmaps::IconBitmaps(HICON icon) {
  ok_ = GetIconInfo(icon, &info_);
  // Zeroed handles keep the destructor from deleting anything after a failed call.
  if (!ok_) info_ = ICONINFO{};
}

IconBitmaps::~IconBitmaps() {
  if (info_.hbmColor != 0) DeleteObject(info_.hbmColor);
  if (info_.hbmMask != 0) DeleteObject(info_.hbmMask);
}

HBITMAP IconBitmaps::TakeColor() {
  const HBITMAP color = info_.hbmColor;
  // Cleared so that the destructor skips it; from here on monochrome() is true as well.
  info_.hbmColor = 0;
  return color;
}

bool QueryBitmap(HDC dc, HBITMAP bitmap, DibHeader& header) {
  std::span<uint8_t> block = header.Pack();
  if (block.empty()) return false;
  const int result = GetDIBits(dc, bitmap, 0, 0, {}, block, DIB_RGB_COLORS);
  header.Unpack();
  const BitmapInfoHeader& h = header.header;
  // Height may reach twice the side limit because a monochrome icon's mask stacks its AND rows
  // above its XOR rows.
  return result != 0 && h.biWidth > 0 && h.biHeight > 0 &&
         static_cast<uint32_t>(h.biWidth) <= limits::kMaxImageSide &&
         static_cast<uint32_t>(h.biHeight) <= 2 * limits::kMaxImageSide && isSupportedDepth(h.biBitCount);
}

bool FetchRows(HDC dc, HBITMAP bitmap, DibHeader& header, uint32_t startLine, uint32_t lines,
               std::span<uint8_t> pixels) {
  std::span<uint8_t> block = header.Pack();
  if (block.empty()) return false;
  const int result = GetDIBits(dc, bitmap, startLine, lines, pixels, block, DIB_RGB_COLORS);
  header.Unpack();
  return result > 0 && static_cast<uint32_t>(result) == lines;
}

bool StorePackedHeader(DibHeader& header, std::span<uint8_t> out) {
  for (RgbQuad& entry : header.palette()) entry.reserved = 0;
  std::span<const uint8_t> block = header.Pack();
  // On a size mismatch out stays untouched, and the block is released either way.
  const bool fits = !block.empty() && block.size() == out.size();
  if (fits) std::copy(block.begin(), block.end(), out.begin());
  header.ReleasePacked();
  return fits;
}

}  // namespace glyph
