#include "writers/pixel_reads.h"

#include <new>

#include "formats/bytes/checked_alloc.h"
#include "formats/bytes/checked_math.h"
#include "formats/bytes/limits.h"
#include "formats/images/dib_convert.h"

namespace glyph {

IconBitmaps::IconBitmaps(HICON icon) {
  ok_ = GetIconInfo(icon, &info_);
  if (!ok_) info_ = ICONINFO{};
}

IconBitmaps::~IconBitmaps() {
  if (info_.hbmColor != 0) DeleteObject(info_.hbmColor);
  if (info_.hbmMask != 0) DeleteObject(info_.hbmMask);
}

HBITMAP IconBitmaps::TakeColor() {
  const HBITMAP color = info_.hbmColor;
  info_.hbmColor = 0;
  return color;
}

uint16_t OutputDepth(uint16_t wanted, uint16_t own) { return isSupportedDepth(wanted) ? wanted : own; }

int32_t PaletteLength(uint16_t bitCount) { return bitCount <= 8 ? (1 << bitCount) : 0; }

std::optional<uint32_t> RowsSize(uint16_t bitCount, uint32_t width, uint32_t rows) {
  auto stride = checkedStride(bitCount, width);
  if (!stride) return std::nullopt;
  auto size = checkedMul<uint64_t>(*stride, rows);
  if (!size || *size > limits::kMaxColourBytes) return std::nullopt;
  return static_cast<uint32_t>(*size);
}

bool QueryBitmap(HDC dc, HBITMAP bitmap, DibHeader& header) {
  std::span<uint8_t> block = header.Pack();
  if (block.empty()) return false;
  const int result = GetDIBits(dc, bitmap, 0, 0, {}, block, DIB_RGB_COLORS);
  header.Unpack();
  const BitmapInfoHeader& h = header.header;
  return result != 0 && h.biWidth > 0 && h.biHeight > 0 &&
         static_cast<uint32_t>(h.biWidth) <= limits::kMaxImageSide &&
         static_cast<uint32_t>(h.biHeight) <= 2 * limits::kMaxImageSide &&
         isSupportedDepth(h.biBitCount);
}

bool FetchRows(HDC dc, HBITMAP bitmap, DibHeader& header, uint32_t startLine, uint32_t lines,
               std::span<uint8_t> pixels) {
  std::span<uint8_t> block = header.Pack();
  if (block.empty()) return false;
  const int result = GetDIBits(dc, bitmap, startLine, lines, pixels, block, DIB_RGB_COLORS);
  header.Unpack();
  return result > 0 && static_cast<uint32_t>(result) == lines;
}

bool FetchMaskRows(HDC dc, HBITMAP mask, const BitmapInfoHeader& header, uint32_t startLine,
                   uint32_t lines, std::span<uint8_t> pixels) {
  DibHeader maskHeader;
  maskHeader.header = header;
  maskHeader.header.biBitCount = 1;
  maskHeader.header.biCompression = BI_RGB;
  maskHeader.SetPaletteSize(2);
  return FetchRows(dc, mask, maskHeader, startLine, lines, pixels);
}

std::optional<std::vector<uint8_t>> TryAllocate(size_t size) { return tryAllocateBytes(size); }

}  // namespace glyph
