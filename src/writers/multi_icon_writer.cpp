#include "writers/multi_icon_writer.h"

#include <vector>

#include "model/dib_header.h"
#include "formats/bytes/checked_math.h"
#include "writers/icon_image.h"
#include "writers/output_file.h"
#include "writers/pixel_reads.h"
#include "writers/png_file_writer.h"

namespace glyph {
namespace {

// One image of the file as the first pass laid it out.
struct PlannedImage {
  const ImageItem* item = nullptr;
  IconImageLayout layout;
  std::vector<uint8_t> png;  // the whole image, when it is stored as PNG
  uint32_t ImageSize() const { return png.empty() ? layout.ImageSize() : static_cast<uint32_t>(png.size()); }
};

// Under options, an image of 256 pixels or more on a side is stored as PNG: planned is
// given its bytes. False when such an image cannot be encoded.
bool PlanPngImage(const IconFileOptions& options, PlannedImage& planned) {
  if (!options.pngLargeImages) return true;
  const IconSide size = IconSize(planned.item->handle);
  if (size.width < kPngIconMinSide && size.height < kPngIconMinSide) return true;
  std::optional<std::vector<uint8_t>> png = PngOfIcon(planned.item->handle);
  if (!png || png->empty() || png->size() > UINT32_MAX) return false;
  planned.layout.width = size.width;
  planned.layout.height = size.height;
  planned.png = std::move(*png);
  return true;
}

}  // namespace

WriteResult WriteMultiIconFile(const ImageItemList& list, const std::string& path,
                               const IconFileOptions& options) {
  using namespace write_failure;
  DibHeaderList headers;
  headers.SetSize(list.Count());

  // First pass: every icon's size and place, before the file exists, so that an icon that
  // cannot be read, or a file that would outgrow its 32-bit offsets, leaves no file behind.
  ScreenContext dc;
  std::vector<PlannedImage> images;
  for (int32_t i = 0; i < list.Count(); ++i) {
    const ImageItem& item = list.At(i);
    if (item.kind == ImageKind::Bitmap) continue;
    IconBitmaps bitmaps(item.handle);
    PlannedImage planned{&item, {}, {}};
    if (const IconPlan plan = PlanIconImage(dc.get(), bitmaps, item.bitCount,
                                            headers.At(static_cast<int32_t>(images.size())),
                                            planned.layout);
        plan != IconPlan::Planned) {
      return WriteResult::Failure(plan == IconPlan::TooLarge ? kTooLarge : kUnreadable);
    }
    if (!PlanPngImage(options, planned)) return WriteResult::Failure(kUnreadable);
    images.push_back(std::move(planned));
  }
  if (images.size() > UINT16_MAX) return WriteResult::Failure(kTooManyIcons);

  const auto count = static_cast<uint16_t>(images.size());
  std::vector<uint8_t> directory(kIconDirSize + size_t{kIconDirEntrySize} * count);
  storeIconDir(ICONDIR{0, kIconType, count}, directory.data());
  uint32_t offset = static_cast<uint32_t>(directory.size());
  for (size_t k = 0; k < images.size(); ++k) {
    const PlannedImage& image = images[k];
    const ICONDIRENTRY entry = image.png.empty() ? IconDirEntryFor(image.layout, offset)
                                                 : PngIconDirEntry(image.layout.width, image.layout.height,
                                                                   image.ImageSize(), offset);
    storeIconDirEntry(entry, directory.data() + kIconDirSize + kIconDirEntrySize * k);
    auto next = checkedAdd<uint32_t>(offset, image.ImageSize());
    if (!next) return WriteResult::Failure(kTooLarge);
    offset = *next;
  }

  OutputFile output(path);
  if (!output.created()) return output.Finish();
  output.Write(directory);

  // Second pass: the pixels, one image block at a time, through the headers of the first.
  for (size_t k = 0; k < images.size(); ++k) {
    if (!images[k].png.empty()) {
      output.Write(images[k].png);
      continue;
    }
    const IconImageLayout& layout = images[k].layout;
    DibHeader& header = headers.At(static_cast<int32_t>(k));
    IconBitmaps bitmaps(images[k].item->handle);
    auto block = TryAllocate(layout.ImageSize());
    if (!block) return WriteResult::Failure(kNoMemory);  // the unfinished file is removed
    const std::span<uint8_t> out(*block);
    if (!FetchIconImage(dc.get(), bitmaps, header, layout, out.subspan(layout.headerSize)) ||
        !StorePackedHeader(header, out.first(layout.headerSize))) {
      return WriteResult::Failure(kUnreadable);
    }
    output.Write(out);
  }
  return output.Finish();
}

}  // namespace glyph
