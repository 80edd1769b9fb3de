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

WriteResult WriteFileBytes(const std::string& path, std::span<const uint8_t> bytes) {
  OutputFile output(path);
  output.Write(bytes);
  return output.Finish();
}

// A large icon stored as PNG: the directory, its one entry, and the PNG stream.
WriteResult WritePngIconFile(HICON icon, IconSide size, const std::string& path) {
  const std::optional<std::vector<uint8_t>> png = PngOfIcon(icon);
  if (!png) return WriteResult::Failure(write_failure::kUnreadable);
  if (png->size() > UINT32_MAX - kIconDirSize - kIconDirEntrySize) {
    return WriteResult::Failure(write_failure::kTooLarge);
  }
  const uint32_t imageOffset = kIconDirSize + kIconDirEntrySize;
  std::vector<uint8_t> file(imageOffset);
  storeIconDir(ICONDIR{0, kIconType, 1}, file.data());
  storeIconDirEntry(PngIconDirEntry(size.width, size.height, static_cast<uint32_t>(png->size()), imageOffset),
                    file.data() + kIconDirSize);
  file.insert(file.end(), png->begin(), png->end());
  return WriteFileBytes(path, file);
}

}  // namespace

WriteResult WriteImageFile(const ImageItem& item, const std::string& path, const IconFileOptions& options) {
  switch (item.kind) {
    case ImageKind::Icon: return WriteIconFile(item.handle, item.bitCount, path, options);
    case ImageKind::Bitmap: return WriteBitmapFile(item, path);
    default: return WriteResult::Failure(write_failure::kNotAPicture);
  }
}

WriteResult WriteIconFile(HICON icon, uint16_t bitsPerPixel, const std::string& path,
                          const IconFileOptions& options) {
  using namespace write_failure;
  if (options.pngLargeImages) {
    const IconSide size = IconSize(icon);
    if (size.width >= kPngIconMinSide || size.height >= kPngIconMinSide) return WritePngIconFile(icon, size, path);
  }
  IconBitmaps bitmaps(icon);
  if (!bitmaps.ok()) return WriteResult::Failure(kUnreadable);

  std::vector<uint8_t> file;
  {
    ScreenContext dc;
    DibHeader header;
    IconImageLayout layout;
    if (const IconPlan plan = PlanIconImage(dc.get(), bitmaps, bitsPerPixel, header, layout);
        plan != IconPlan::Planned) {
      return WriteResult::Failure(plan == IconPlan::TooLarge ? kTooLarge : kUnreadable);
    }

    const uint32_t imageOffset = kIconDirSize + kIconDirEntrySize;
    auto buffer = TryAllocate(size_t{imageOffset} + layout.ImageSize());
    if (!buffer) return WriteResult::Failure(kNoMemory);
    file = std::move(*buffer);

    const std::span<uint8_t> out(file);
    const std::span<uint8_t> pixels = out.subspan(imageOffset + layout.headerSize);
    if (!FetchIconImage(dc.get(), bitmaps, header, layout, pixels)) {
      return WriteResult::Failure(kUnreadable);
    }

    storeIconDir(ICONDIR{0, kIconType, 1}, out.data());
    storeIconDirEntry(IconDirEntryFor(layout, imageOffset), out.data() + kIconDirSize);
    if (!StorePackedHeader(header, out.subspan(imageOffset, layout.headerSize))) {
      return WriteResult::Failure(kUnreadable);
    }
  }

  OutputFile output(path);
  output.Write(file);
  return output.Finish();
}

WriteResult WriteBitmapFile(const ImageItem& item, const std::string& path) {
  using namespace write_failure;
  std::vector<uint8_t> file;
  {
    ScreenContext dc;
    DibHeader header;
    if (!QueryBitmap(dc.get(), item.handle, header)) return WriteResult::Failure(kUnreadable);
    const auto width = static_cast<uint32_t>(header.header.biWidth);
    const auto height = static_cast<uint32_t>(header.header.biHeight);
    if (height > limits::kMaxImageSide) return WriteResult::Failure(kTooLarge);

    const uint16_t bpp = OutputDepth(item.bitCount, header.header.biBitCount);
    header.header.biCompression = BI_RGB;
    header.SetPaletteSize(PaletteLength(bpp));
    header.header.biBitCount = bpp;

    auto colourSize = RowsSize(bpp, width, height);
    if (!colourSize) return WriteResult::Failure(kTooLarge);
    const uint32_t pixelOffset = kBitmapFileHeaderSize + header.PackedSize();
    const uint32_t fileSize = pixelOffset + *colourSize;  // at most 256 MiB + 1078
    auto buffer = TryAllocate(fileSize);
    if (!buffer) return WriteResult::Failure(kNoMemory);
    file = std::move(*buffer);

    const std::span<uint8_t> out(file);
    if (!FetchRows(dc.get(), item.handle, header, 0, height, out.subspan(pixelOffset))) {
      return WriteResult::Failure(kUnreadable);
    }

    storeU16le(out.data(), kBitmapFileType);
    storeU32le(out.data() + 2, fileSize);
    storeU16le(out.data() + 6, 0);
    storeU16le(out.data() + 8, 0);
    storeU32le(out.data() + 10, pixelOffset);
    if (!StorePackedHeader(header, out.subspan(kBitmapFileHeaderSize, header.PackedSize()))) {
      return WriteResult::Failure(kUnreadable);
    }
  }

  OutputFile output(path);
  output.Write(file);
  return output.Finish();
}

}  // namespace glyph
