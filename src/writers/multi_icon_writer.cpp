#include "writers/multi_icon_writer.h"

#include <vector>

#include "model/dib_header.h"
#include "formats/bytes/checked_math.h"
#include "writers/icon_image.h"
#include "writers/output_file.h"
#include "writers/pixel_reads.h"

namespace glyph {
namespace {

// One image of the file as the first pass laid it out.
struct PlannedImage {
  const ImageItem* item = nullptr;
  IconImageLayout layout;
};

}  // namespace

WriteResult WriteMultiIconFile(const ImageItemList& list, const std::string& path) {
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
    PlannedImage planned{&item, {}};
    if (const IconPlan plan = PlanIconImage(dc.get(), bitmaps, item.bitCount,
                                            headers.At(static_cast<int32_t>(images.size())),
                                            planned.layout);
        plan != IconPlan::Planned) {
      return WriteResult::Failure(plan == IconPlan::TooLarge ? kTooLarge : kUnreadable);
    }
    images.push_back(planned);
  }
  if (images.size() > UINT16_MAX) return WriteResult::Failure(kTooManyIcons);

  const auto count = static_cast<uint16_t>(images.size());
  std::vector<uint8_t> directory(kIconDirSize + size_t{kIconDirEntrySize} * count);
  storeIconDir(ICONDIR{0, kIconType, count}, directory.data());
  uint32_t offset = static_cast<uint32_t>(directory.size());
  for (size_t k = 0; k < images.size(); ++k) {
    storeIconDirEntry(IconDirEntryFor(images[k].layout, offset),
                      directory.data() + kIconDirSize + kIconDirEntrySize * k);
    auto next = checkedAdd<uint32_t>(offset, images[k].layout.ImageSize());
    if (!next) return WriteResult::Failure(kTooLarge);
    offset = *next;
  }

  OutputFile output(path);
  if (!output.created()) return output.Finish();
  output.Write(directory);

  // Second pass: the pixels, one image block at a time, through the headers of the first.
  for (size_t k = 0; k < images.size(); ++k) {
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
