#include "writers/conversions.h"

#include <algorithm>

#include "formats/bytes/byte_reader.h"
#include "formats/bytes/checked_alloc.h"
#include "formats/bytes/limits.h"
#include "formats/images/dib_compression.h"
#include "formats/images/dib_encoder.h"
#include "model/icon_from_bits.h"
#include "win32/images/image_handles.h"
#include "writers/pixel_reads.h"

namespace glyph {
namespace {

// True when one of the first width bits of row is set; the filler bits that pad a row to
// 4 bytes carry no pixel and are not looked at.
bool AnyBitSet(std::span<const uint8_t> row, uint32_t width) {
  const uint32_t fullBytes = width / 8;
  if (std::any_of(row.begin(), row.begin() + fullBytes, [](uint8_t b) { return b != 0; })) {
    return true;
  }
  const uint32_t restBits = width % 8;
  if (restBits == 0) return false;
  const auto restMask = static_cast<uint8_t>(0xFF << (8 - restBits));
  return (row[fullBytes] & restMask) != 0;
}

// Sets the mask bit of every pixel whose alpha is 0 in 32-bit colour rows, so that readers
// that draw an icon through its mask, not its alpha, leave those pixels out too.
void MaskTransparentPixels(std::span<const uint8_t> colour, std::span<uint8_t> mask, uint32_t width,
                           uint32_t height) {
  if (height == 0) return;
  const size_t colourStride = colour.size() / height;
  const size_t maskStride = mask.size() / height;
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* pixel = colour.data() + y * colourStride;
    uint8_t* bits = mask.data() + y * maskStride;
    for (uint32_t x = 0; x < width; ++x, pixel += 4) {
      if (pixel[3] == 0) bits[x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
    }
  }
}

// Whether the bitmap's fourth byte carries alpha: only then does a 0 there mean transparent.
bool CarriesAlpha(HBITMAP bitmap, uint16_t bitCount) {
  const Dib* dib = FindBitmap(bitmap);
  return bitCount == 32 && dib != nullptr && dib->bitCount == 32 && dib->hasAlpha;
}

}  // namespace

bool BitmapToIcon(ImageItem& item) {
  if (item.kind != ImageKind::Bitmap) return false;

  std::vector<uint8_t> block;
  {
    ScreenContext dc;
    DibHeader header;
    if (!QueryBitmap(dc.get(), item.handle, header)) return false;
    const auto width = static_cast<uint32_t>(header.header.biWidth);
    const auto height = static_cast<uint32_t>(header.header.biHeight);
    if (height > limits::kMaxImageSide) return false;
    const uint16_t bitCount = outputDepth(item.bitCount, header.header.biBitCount);

    header.header.biCompression = BI_RGB;
    header.SetPaletteSize(static_cast<int32_t>(paletteEntriesAt(bitCount)));
    header.header.biBitCount = bitCount;
    const uint32_t headerSize = header.PackedSize();
    const auto colourSize = rowsSize(bitCount, width, height);
    const auto maskSize = rowsSize(1, width, height);
    if (!colourSize || !maskSize) return false;

    // The mask starts all 0: every pixel opaque.
    auto buffer = tryAllocateBytes(size_t{headerSize} + *colourSize + *maskSize);
    if (!buffer) return false;
    block = std::move(*buffer);
    const std::span<uint8_t> out(block);
    if (!FetchRows(dc.get(), item.handle, header, 0, height, out.subspan(headerSize, *colourSize)) ||
        !StorePackedHeader(header, out.first(headerSize))) {
      return false;
    }
    // A picture with alpha is transparent where its alpha is 0; an opaque one keeps a clear mask.
    if (CarriesAlpha(item.handle, bitCount)) {
      MaskTransparentPixels(out.subspan(headerSize, *colourSize),
                            out.subspan(headerSize + *colourSize, *maskSize), width, height);
    }
    // The image holds colour rows and mask rows: twice the picture's height.
    storeU32le(block.data() + 8, 2 * height);
  }

  const HICON icon = IconFromBits(block.data(), static_cast<uint32_t>(block.size()));
  if (icon == 0) return false;
  DeleteObject(item.handle);
  item.handle = icon;
  item.kind = ImageKind::Icon;
  return true;
}

bool IconToBitmap(ImageItem& item) {
  if (item.kind != ImageKind::Icon) return false;
  IconBitmaps bitmaps(item.handle);
  if (!bitmaps.ok() || bitmaps.monochrome()) return false;
  // The icon handle stays alive: another list may still hold it. The mask goes with
  // bitmaps; the colour bitmap is the item's from now on.
  item.handle = bitmaps.TakeColor();
  item.kind = ImageKind::Bitmap;
  return true;
}

bool IsBitmapCompatible(const ImageItem& item) {
  if (item.kind == ImageKind::Bitmap) return true;
  if (item.kind != ImageKind::Icon) return false;

  IconBitmaps bitmaps(item.handle);
  if (!bitmaps.ok()) return false;
  ScreenContext dc;
  DibHeader mask;
  if (!QueryBitmap(dc.get(), bitmaps.mask(), mask) || mask.header.biBitCount != 1) return false;
  const auto width = static_cast<uint32_t>(mask.header.biWidth);
  const auto maskRows = static_cast<uint32_t>(mask.header.biHeight);

  // A monochrome icon keeps its AND rows in the upper half of its mask (bottom-up, after
  // the XOR rows); those are the ones that say which pixels are transparent.
  const uint32_t andRows = bitmaps.monochrome() ? maskRows / 2 : maskRows;
  const uint32_t firstRow = maskRows - andRows;
  // As many rows as the item records, but never more than the mask has.
  const uint32_t rows = std::min<uint32_t>(item.height, andRows);
  if (rows == 0) return true;

  auto size = rowsSize(1, width, rows);
  if (!size) return false;
  auto buffer = tryAllocateBytes(*size);
  if (!buffer) return false;
  if (!FetchRows(dc.get(), bitmaps.mask(), mask, firstRow, rows, *buffer)) return false;

  const uint32_t stride = *size / rows;
  const std::span<const uint8_t> bits(*buffer);
  for (uint32_t r = 0; r < rows; ++r) {
    if (AnyBitSet(bits.subspan(size_t{r} * stride, stride), width)) return false;
  }
  return true;
}

}  // namespace glyph
