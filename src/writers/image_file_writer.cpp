#include "writers/image_file_writer.h"

#include "formats/bytes/byte_reader.h"
#include "formats/bytes/checked_math.h"
#include "formats/bytes/limits.h"
#include "writers/icon_image.h"
#include "writers/output_file.h"
#include "writers/pixel_reads.h"
#include "writers/png_file_writer.h"

namespace glyph {
namespace {

constexpr uint32_t kBitmapFileHeaderSize = 14;
constexpr uint16_t kBitmapFileType = 0x4D42;  // "BM"

bool WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
  OutputFile output(path);
  if (!output.created()) return false;
  output.Write(bytes);
  return output.Finish();
}

// A large icon stored as PNG: the directory, its one entry, and the PNG stream.
bool WritePngIconFile(HICON icon, IconSide size, const std::string& path) {
  const std::optional<std::vector<uint8_t>> png = PngOfIcon(icon);
  if (!png || png->size() > UINT32_MAX - kIconDirSize - kIconDirEntrySize) return false;
  const uint32_t imageOffset = kIconDirSize + kIconDirEntrySize;
  std::vector<uint8_t> file(imageOffset);
  storeIconDir(ICONDIR{0, kIconType, 1}, file.data());
  storeIconDirEntry(PngIconDirEntry(size.width, size.height, static_cast<uint32_t>(png->size()), imageOffset),
                    file.data() + kIconDirSize);
  file.insert(file.end(), png->begin(), png->end());
  return WriteFileBytes(path, file);
}

}  // namespace

bool WriteImageFile(const ImageItem& item, const std::string& path, const IconFileOptions& options) {
  switch (item.kind) {
    case ImageKind::Icon: return WriteIconFile(item.handle, item.bitCount, path, options);
    case ImageKind::Bitmap: return WriteBitmapFile(item, path);
    default: return false;
  }
}

bool WriteIconFile(HICON icon, uint16_t bitsPerPixel, const std::string& path, const IconFileOptions& options) {
  if (options.pngLargeImages) {
    const IconSide size = IconSize(icon);
    if (size.width >= kPngIconMinSide || size.height >= kPngIconMinSide) return WritePngIconFile(icon, size, path);
  }
  IconBitmaps bitmaps(icon);
  if (!bitmaps.ok()) return false;

  std::vector<uint8_t> file;
  {
    ScreenContext dc;
    DibHeader header;
    IconImageLayout layout;
    if (!PlanIconImage(dc.get(), bitmaps, bitsPerPixel, header, layout)) return false;

    const uint32_t imageOffset = kIconDirSize + kIconDirEntrySize;
    auto buffer = TryAllocate(size_t{imageOffset} + layout.ImageSize());
    if (!buffer) return false;
    file = std::move(*buffer);

    const std::span<uint8_t> out(file);
    const std::span<uint8_t> pixels = out.subspan(imageOffset + layout.headerSize);
    if (!FetchIconImage(dc.get(), bitmaps, header, layout, pixels)) return false;

    storeIconDir(ICONDIR{0, kIconType, 1}, out.data());
    storeIconDirEntry(IconDirEntryFor(layout, imageOffset), out.data() + kIconDirSize);
    if (!StorePackedHeader(header, out.subspan(imageOffset, layout.headerSize))) return false;
  }

  OutputFile output(path);
  if (!output.created()) return false;
  output.Write(file);
  return output.Finish();
}

bool WriteBitmapFile(const ImageItem& item, const std::string& path) {
  std::vector<uint8_t> file;
  {
    ScreenContext dc;
    DibHeader header;
    if (!QueryBitmap(dc.get(), item.handle, header)) return false;
    const auto width = static_cast<uint32_t>(header.header.biWidth);
    const auto height = static_cast<uint32_t>(header.header.biHeight);
    if (height > limits::kMaxImageSide) return false;

    const uint16_t bpp = OutputDepth(item.bitCount, header.header.biBitCount);
    header.header.biCompression = BI_RGB;
    header.SetPaletteSize(PaletteLength(bpp));
    header.header.biBitCount = bpp;

    auto colourSize = RowsSize(bpp, width, height);
    if (!colourSize) return false;
    const uint32_t pixelOffset = kBitmapFileHeaderSize + header.PackedSize();
    const uint32_t fileSize = pixelOffset + *colourSize;  // at most 256 MiB + 1078
    auto buffer = TryAllocate(fileSize);
    if (!buffer) return false;
    file = std::move(*buffer);

    const std::span<uint8_t> out(file);
    if (!FetchRows(dc.get(), item.handle, header, 0, height, out.subspan(pixelOffset))) return false;

    storeU16le(out.data(), kBitmapFileType);
    storeU32le(out.data() + 2, fileSize);
    storeU16le(out.data() + 6, 0);
    storeU16le(out.data() + 8, 0);
    storeU32le(out.data() + 10, pixelOffset);
    if (!StorePackedHeader(header, out.subspan(kBitmapFileHeaderSize, header.PackedSize()))) {
      return false;
    }
  }

  OutputFile output(path);
  if (!output.created()) return false;
  output.Write(file);
  return output.Finish();
}

}  // namespace glyph
