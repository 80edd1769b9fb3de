#include "writers/icon_image.h"

#include <algorithm>

#include "formats/bytes/checked_math.h"
#include "formats/bytes/limits.h"

namespace glyph {
namespace {

bool SameSize(const BitmapInfoHeader& a, uint32_t width, uint32_t height) {
  return static_cast<uint32_t>(a.biWidth) == width && static_cast<uint32_t>(a.biHeight) == height;
}

// The limit is the readers' own: colour rows of at most kMaxColourBytes, whatever the mask
// adds to them, so that every icon that loads can be saved. The block as a whole must still
// fit the 32-bit size of its directory entry.
IconPlan PlanLayout(IconImageLayout& layout) {
  if (layout.width > limits::kMaxImageSide || layout.height > limits::kMaxImageSide) {
    return IconPlan::TooLarge;
  }
  auto colour = RowsSize(layout.bitCount, layout.width, layout.height);
  auto mask = RowsSize(1, layout.width, layout.height);
  if (!colour || !mask) return IconPlan::TooLarge;
  layout.colourSize = *colour;
  layout.maskSize = *mask;
  auto total = checkedAdd<uint32_t>(layout.headerSize, *colour);
  if (total) total = checkedAdd<uint32_t>(*total, *mask);
  return total ? IconPlan::Planned : IconPlan::TooLarge;
}

}  // namespace

IconPlan PlanIconImage(HDC dc, const IconBitmaps& bitmaps, uint16_t bitCount, DibHeader& header,
                       IconImageLayout& layout) {
  if (!bitmaps.ok() || bitmaps.mask() == 0) return IconPlan::Unreadable;
  layout = IconImageLayout{};
  layout.monochrome = bitmaps.monochrome();

  DibHeader mask;
  if (!QueryBitmap(dc, bitmaps.mask(), mask) || mask.header.biBitCount != 1) {
    return IconPlan::Unreadable;
  }

  if (layout.monochrome) {
    // AND rows above XOR rows: the picture is half the mask's height.
    const auto maskHeight = static_cast<uint32_t>(mask.header.biHeight);
    if (maskHeight % 2 != 0) return IconPlan::Unreadable;
    header = mask;
    layout.width = static_cast<uint32_t>(mask.header.biWidth);
    layout.height = maskHeight / 2;
    layout.bitCount = 1;
    header.header.biHeight = static_cast<int32_t>(layout.height);
  } else {
    if (!QueryBitmap(dc, bitmaps.color(), header)) return IconPlan::Unreadable;
    layout.width = static_cast<uint32_t>(header.header.biWidth);
    layout.height = static_cast<uint32_t>(header.header.biHeight);
    layout.bitCount = OutputDepth(bitCount, header.header.biBitCount);
    // The mask is read row for row beside the colour image: it must have the same size.
    if (!SameSize(mask.header, layout.width, layout.height)) return IconPlan::Unreadable;
  }

  header.header.biCompression = BI_RGB;
  header.SetPaletteSize(PaletteLength(layout.bitCount));
  header.header.biBitCount = layout.bitCount;
  layout.headerSize = header.PackedSize();
  return PlanLayout(layout);
}

bool FetchIconImage(HDC dc, const IconBitmaps& bitmaps, DibHeader& header,
                    const IconImageLayout& layout, std::span<uint8_t> pixels) {
  if (pixels.size() != uint64_t{layout.colourSize} + layout.maskSize) return false;
  std::span<uint8_t> colour = pixels.first(layout.colourSize);
  std::span<uint8_t> mask = pixels.subspan(layout.colourSize);

  if (layout.monochrome) {
    // Bottom-up, the XOR rows come first and the AND rows after them: one read of the
    // whole mask gives the colour rows followed by the mask rows.
    if (!FetchMaskRows(dc, bitmaps.mask(), header.header, 0, 2 * layout.height, pixels)) {
      return false;
    }
    std::span<RgbQuad> palette = header.palette();
    palette[0] = RgbQuad{0, 0, 0, 0};
    palette[1] = RgbQuad{255, 255, 255, 0};
    header.header.biBitCount = 1;
    header.header.biClrUsed = 2;
    header.header.biSizeImage = layout.colourSize;
  } else {
    if (!FetchRows(dc, bitmaps.color(), header, 0, layout.height, colour)) return false;
    if (!FetchMaskRows(dc, bitmaps.mask(), header.header, 0, layout.height, mask)) return false;
  }
  header.header.biWidth = static_cast<int32_t>(layout.width);
  header.header.biHeight = static_cast<int32_t>(2 * layout.height);
  return true;
}

ICONDIRENTRY IconDirEntryFor(const IconImageLayout& layout, uint32_t imageOffset) {
  ICONDIRENTRY entry;
  entry.bWidth = static_cast<uint8_t>(layout.width);  // 256 becomes 0
  entry.bHeight = static_cast<uint8_t>(layout.height);
  entry.bColorCount = 0;  // readers take the depth from wBitCount
  entry.wPlanes = 1;
  entry.wBitCount = layout.bitCount;
  entry.dwBytesInRes = layout.ImageSize();
  entry.dwImageOffset = imageOffset;
  return entry;
}

ICONDIRENTRY PngIconDirEntry(uint32_t width, uint32_t height, uint32_t bytes, uint32_t imageOffset) {
  ICONDIRENTRY entry;
  entry.bWidth = static_cast<uint8_t>(width);  // 256 becomes 0
  entry.bHeight = static_cast<uint8_t>(height);
  entry.bColorCount = 0;
  entry.wPlanes = 1;
  entry.wBitCount = 32;
  entry.dwBytesInRes = bytes;
  entry.dwImageOffset = imageOffset;
  return entry;
}

bool StorePackedHeader(DibHeader& header, std::span<uint8_t> out) {
  // Written files carry 0 in each palette entry's fourth byte, whatever the source held.
  for (RgbQuad& entry : header.palette()) entry.reserved = 0;
  std::span<const uint8_t> block = header.Pack();
  const bool fits = !block.empty() && block.size() == out.size();
  if (fits) std::copy(block.begin(), block.end(), out.begin());
  header.ReleasePacked();
  return fits;
}

}  // namespace glyph
