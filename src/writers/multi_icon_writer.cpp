#include "writers/multi_icon_writer.h"

#include <algorithm>
#include <vector>

#include "formats/images/icon_composite.h"
#include "formats/images/icon_file_encoder.h"
#include "win32/images/image_handles.h"
#include "writers/encode_failure.h"
#include "writers/output_file.h"
#include "writers/output_size.h"
#include "writers/png_file_writer.h"

namespace glyph {
namespace {

// One image of the file as the first pass laid it out.
struct PlannedImage {
  const IconImage* icon = nullptr;
  IconImageLayout layout;
  IconFileImage entry;
  std::vector<uint8_t> png;  // the whole image, when it is stored as PNG
};

// Under options, an image of 256 pixels or more on a side is stored as PNG: planned is
// given its bytes and its entry. False when such an image cannot be encoded.
bool PlanPngImage(const IconFileOptions& options, HICON icon, PlannedImage& planned) {
  if (!options.pngLargeImages) return true;
  const PictureSize size = iconSize(*planned.icon);
  if (size.width < kPngIconMinSide && size.height < kPngIconMinSide) return true;
  Result<std::vector<uint8_t>> png = PngImageForIconFile(icon);
  if (!png || png->empty() || png->size() > UINT32_MAX) return false;
  planned.entry = pngIconFileImage(size.width, size.height, static_cast<uint32_t>(png->size()));
  planned.png = std::move(*png);
  return true;
}

}  // namespace

WriteResult WriteMultiIconFile(const ImageItemList& list, const std::string& path,
                               const IconFileOptions& options) {
  using namespace write_failure;

  // A file that cannot be had is refused before any image is encoded: too many images for
  // its directory, or, counted at the least each image can take, more than its 32-bit offsets
  // reach.
  size_t icons = 0;
  for (const ImageItem& item : list) icons += item.kind == ImageKind::Bitmap ? 0 : 1;
  if (icons > kMaxIconFileImages) return WriteResult::Failure(kTooManyIcons);
  if (const auto least = IconListFileBytes(list, options);
      !least && least.error().code == ErrorCode::OverLimit)
    return WriteResult::Failure(kTooLarge);

  // First pass: every icon's size and place, before the file exists, so that an icon that
  // cannot be read, or a file that would outgrow its 32-bit offsets, leaves no file behind.
  std::vector<PlannedImage> images;
  std::vector<CursorHotspot> hotspots;
  const auto first = std::find_if(list.begin(), list.end(),
                                  [](const ImageItem& item) { return HoldsIcon(item.kind); });
  const ImageKind kind = first != list.end() ? first->kind : ImageKind::Icon;
  for (const ImageItem& item : list) {
    if (item.kind != kind) continue;
    PlannedImage planned;
    planned.icon = FindIcon(item.handle);
    if (planned.icon == nullptr) return WriteResult::Failure(kUnreadable);
    auto layout = planIconImage(*planned.icon, item.bitCount);
    if (!layout) return EncodeFailure(layout.error());
    planned.layout = *layout;
    planned.entry = iconFileImageOf(planned.layout);
    if (!PlanPngImage(options, item.handle, planned)) return WriteResult::Failure(kUnreadable);
    hotspots.push_back({item.hotspotX, item.hotspotY});
    images.push_back(std::move(planned));
  }
  if (images.size() > kMaxIconFileImages) return WriteResult::Failure(kTooManyIcons);

  std::vector<IconFileImage> entries;
  entries.reserve(images.size());
  for (const PlannedImage& image : images) entries.push_back(image.entry);
  const Result<std::vector<uint8_t>> directory = kind == ImageKind::Cursor
                                                     ? encodeIconDirectory(entries, hotspots)
                                                     : encodeIconDirectory(entries);
  if (!directory) return EncodeFailure(directory.error());

  OutputFile output(path);
  if (!output.created()) return output.Finish();
  output.Write(*directory);

  // Second pass: the pixels, one image block at a time, as the first pass laid them out.
  for (const PlannedImage& image : images) {
    if (!image.png.empty()) {
      output.Write(image.png);
      continue;
    }
    const Result<std::vector<uint8_t>> block = encodeIconImage(*image.icon, image.layout);
    if (!block) return EncodeFailure(block.error());  // the unfinished file is removed
    output.Write(*block);
  }
  return output.Finish();
}

}  // namespace glyph
