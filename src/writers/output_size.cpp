#include "writers/output_size.h"

#include "formats/images/dib_encoder.h"
#include "formats/images/icon_composite.h"
#include "formats/images/icon_file_encoder.h"
#include "formats/images/icon_image_encoder.h"
#include "win32/images/image_handles.h"

namespace glyph {
namespace {

// Signature, IHDR, one IDAT chunk around the zlib stream's header and check value, IEND.
constexpr uint64_t kPngFrameBytes = 8 + (12 + 13) + 12 + (2 + 4) + 12;
// No deflate stream is shorter than 1/1032 of what it holds: a match of 258 bytes takes at
// least two bits.
constexpr uint64_t kMaxDeflateRatio = 1032;
constexpr uint64_t kOneImageIconHeader = kIconDirSize + kIconDirEntrySize;

Error tooLarge(uint64_t least) {
  return Error{ErrorCode::OverLimit, "icon file of at least " + std::to_string(least) + " bytes"};
}

// Whether a stored PNG stream is 8-bit RGBA (bit depth and colour type in IHDR, which the
// decoder has checked comes first): then an icon file takes it as it is.
bool IsRgba8(const std::vector<uint8_t>& png) {
  constexpr size_t kBitDepth = 8 + 8 + 8;  // signature, chunk length and type, width, height
  return png.size() > kBitDepth + 1 && png[kBitDepth] == 8 && png[kBitDepth + 1] == 6;
}

bool StoredAsPng(const IconImage& icon, const IconFileOptions& options) {
  if (!options.pngLargeImages) return false;
  const PictureSize size = iconSize(icon);
  return size.width >= kPngIconMinSide || size.height >= kPngIconMinSide;
}

// One image block of an icon file: its header-and-pixels layout, or the PNG it is stored as.
Result<OutputBytes> IconImageBytes(const IconImage& icon, uint16_t bitCount, const IconFileOptions& options) {
  if (StoredAsPng(icon, options)) {
    if (IsRgba8(icon.storedPng)) return OutputBytes{icon.storedPng.size(), true};
    const PictureSize size = iconSize(icon);
    return OutputBytes{LeastPngBytes(size.width, size.height, 32), false};
  }
  auto layout = planIconImage(icon, bitCount);
  if (!layout) return layout.error();
  return OutputBytes{layout->imageSize(), true};
}

OutputBytes IconFileBytes(const ImageItem& item, const IconFileOptions& options) {
  const IconImage* icon = FindIcon(item.handle);
  if (icon == nullptr) return {};
  auto image = IconImageBytes(*icon, item.bitCount, options);
  if (!image) return {};
  const uint64_t least = kOneImageIconHeader + image->least;
  if (least > UINT32_MAX) return {};
  return {least, image->exact};
}

OutputBytes BitmapFileBytes(const ImageItem& item) {
  const Dib* bitmap = FindBitmap(item.handle);
  if (bitmap == nullptr) return {};
  auto layout = planPackedDib(*bitmap, item.bitCount);
  if (!layout) return {};
  return {kBitmapFileHeaderSize + uint64_t{layout->packedSize()}, true};
}

OutputBytes PngFileBytes(const ImageItem& item) {
  if (item.kind != ImageKind::Bitmap) {
    const IconImage* icon = FindIcon(item.handle);
    if (icon == nullptr) return {};
    if (!icon->storedPng.empty()) return {icon->storedPng.size(), true};  // copied as stored
    const PictureSize size = iconSize(*icon);
    return {LeastPngBytes(size.width, size.height), false};
  }
  const Dib* bitmap = FindBitmap(item.handle);
  if (bitmap == nullptr || bitmap->width <= 0 || bitmap->height <= 0) return {};
  return {LeastPngBytes(static_cast<uint32_t>(bitmap->width), static_cast<uint32_t>(bitmap->height)), false};
}

}  // namespace

uint64_t LeastPngBytes(uint32_t width, uint32_t height, uint32_t bitsPerPixel) {
  const uint64_t rowBytes = 1 + (uint64_t{width} * bitsPerPixel + 7) / 8;
  return kPngFrameBytes + rowBytes * height / kMaxDeflateRatio;
}

OutputBytes OutputBytesOf(OutputFormat asked, const ImageItem& item, const IconFileOptions& options) {
  const std::optional<OutputFormat> format = FormatForKind(asked, item.kind);
  if (!format) return {};  // no file is made
  switch (*format) {
    case OutputFormat::IconFile:
    case OutputFormat::CursorFile:  // laid out as an icon file: the hotspot takes planes' and depth's place
      return IconFileBytes(item, options);
    case OutputFormat::BitmapFile:
      return BitmapFileBytes(item);
    case OutputFormat::Png:
      return PngFileBytes(item);
  }
  return {0, false};  // a format whose size is not worked out here: counted as nothing
}

Result<OutputBytes> IconListFileBytes(const ImageItemList& list, const IconFileOptions& options) {
  OutputBytes total{kIconDirSize, true};
  for (const ImageItem& item : list) {
    if (item.kind == ImageKind::Bitmap) continue;
    const IconImage* icon = FindIcon(item.handle);
    if (icon == nullptr) return OutputBytes{};  // the file is not written
    auto image = IconImageBytes(*icon, item.bitCount, options);
    if (!image)
      return image.error().code == ErrorCode::OverLimit ? image : Result<OutputBytes>(OutputBytes{});
    total.least += kIconDirEntrySize + image->least;
    total.exact = total.exact && image->exact;
    // Checked as it grows: 65,535 images of 4 GiB each still fit 64 bits, but stop early.
    if (total.least > UINT32_MAX) return tooLarge(total.least);
  }
  return total;
}

}  // namespace glyph
