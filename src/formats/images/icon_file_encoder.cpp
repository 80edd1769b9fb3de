#include "formats/images/icon_file_encoder.h"

#include <cstring>
#include <string>

#include "formats/bytes/checked_alloc.h"
#include "formats/bytes/checked_math.h"

namespace glyph {
namespace {

Error tooLarge(const std::string& what) { return Error{ErrorCode::OverLimit, "icon file: " + what}; }

Error noMemory(uint64_t bytes) {
  return Error{ErrorCode::OutOfMemory, "icon file: " + std::to_string(bytes) + " bytes"};
}

// A side of 256 or more does not fit an entry's byte: 0 stands for it, as readers expect.
// The low 8 bits would give a wrong small side (313 would read back as 57).
uint8_t entrySide(uint32_t side) { return side < 256 ? static_cast<uint8_t>(side) : 0; }

uint32_t directorySize(size_t count) {
  return kIconDirSize + kIconDirEntrySize * static_cast<uint32_t>(count);
}

// Checks that every image's offset fits 32 bits before anything is written; gives the size
// of the whole file.
Result<uint64_t> planIconFile(std::span<const IconFileImage> images) {
  if (images.size() > kMaxIconFileImages) {
    return tooLarge(std::to_string(images.size()) + " images, at most " + std::to_string(kMaxIconFileImages));
  }
  uint32_t offset = directorySize(images.size());
  for (const IconFileImage& image : images) {
    auto next = checkedAdd<uint32_t>(offset, image.bytes);
    if (!next) return tooLarge("the images pass 4 GiB");
    offset = *next;
  }
  return uint64_t{offset};
}

// out: directorySize(images.size()) bytes.
// With hotspots (one for each image), a cursor file's directory.
void storeDirectory(std::span<const IconFileImage> images,
                    std::optional<std::span<const CursorHotspot>> hotspots, uint8_t* out) {
  storeIconDir(ICONDIR{0, hotspots ? kCursorType : kIconType, static_cast<uint16_t>(images.size())}, out);
  uint32_t offset = directorySize(images.size());
  uint8_t* entryOut = out + kIconDirSize;
  for (size_t i = 0; i < images.size(); ++i) {
    const IconFileImage& image = images[i];
    ICONDIRENTRY entry;
    entry.bWidth = entrySide(image.width);
    entry.bHeight = entrySide(image.height);
    entry.bColorCount = 0;
    // A cursor's entry holds its hotspot where an icon's holds planes and depth.
    entry.wPlanes = hotspots ? (*hotspots)[i].x : uint16_t{1};
    entry.wBitCount = hotspots ? (*hotspots)[i].y : image.bitCount;
    entry.dwBytesInRes = image.bytes;
    entry.dwImageOffset = offset;
    storeIconDirEntry(entry, entryOut);
    entryOut += kIconDirEntrySize;
    offset += image.bytes;  // planIconFile made sure it does not wrap
  }
}

// The hotspots of a file of one image: none for an icon file.
std::optional<std::span<const CursorHotspot>> oneHotspot(const std::optional<CursorHotspot>& cursor) {
  if (!cursor) return std::nullopt;
  return std::span<const CursorHotspot>(&*cursor, 1);
}

}  // namespace

IconFileImage iconFileImageOf(const IconImageLayout& layout) {
  return {layout.width(), layout.height(), layout.bitCount(), layout.imageSize()};
}

IconFileImage pngIconFileImage(uint32_t width, uint32_t height, uint32_t pngBytes) {
  return {width, height, 32, pngBytes};
}

Result<std::vector<uint8_t>> encodeIconDirectory(std::span<const IconFileImage> images,
                                                 std::optional<std::span<const CursorHotspot>> hotspots) {
  if (hotspots && hotspots->size() != images.size())
    return Error{ErrorCode::Malformed, "cursor file: not one hotspot for each image"};
  auto planned = planIconFile(images);
  if (!planned) return planned.error();
  const uint32_t size = directorySize(images.size());
  auto directory = tryAllocateBytes(size);
  if (!directory) return noMemory(size);
  storeDirectory(images, hotspots, directory->data());
  return std::move(*directory);
}

Result<std::vector<uint8_t>> encodeIconFile(const IconImage& icon, uint16_t wantedDepth,
                                            std::optional<CursorHotspot> cursor) {
  auto layout = planIconImage(icon, wantedDepth);
  if (!layout) return layout.error();
  const IconFileImage image = iconFileImageOf(*layout);
  auto fileSize = planIconFile({&image, 1});
  if (!fileSize) return fileSize.error();
  auto file = tryAllocateBytes(*fileSize);
  if (!file) return noMemory(*fileSize);

  storeDirectory({&image, 1}, oneHotspot(cursor), file->data());
  const std::span<uint8_t> out(*file);
  const Status written = writeIconImage(icon, *layout, out.subspan(directorySize(1)));
  if (!written) return written.error();
  return std::move(*file);
}

Result<std::vector<uint8_t>> encodePngIconFile(std::span<const uint8_t> png, uint32_t width, uint32_t height,
                                               std::optional<CursorHotspot> cursor) {
  if (png.size() > UINT32_MAX) return tooLarge("a PNG image of " + std::to_string(png.size()) + " bytes");
  const IconFileImage image = pngIconFileImage(width, height, static_cast<uint32_t>(png.size()));
  auto fileSize = planIconFile({&image, 1});
  if (!fileSize) return fileSize.error();
  auto file = tryAllocateBytes(*fileSize);
  if (!file) return noMemory(*fileSize);

  storeDirectory({&image, 1}, oneHotspot(cursor), file->data());
  std::memcpy(file->data() + directorySize(1), png.data(), png.size());
  return std::move(*file);
}

}  // namespace glyph
