#include "thumbnail.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <set>
#include <utility>
#include <variant>

#include "formats/bytes/byte_reader.h"
#include "formats/bytes/limits.h"
#include "formats/images/ani_file_decoder.h"
#include "formats/file_content_kind.h"
#include "formats/images/dib_decoder.h"
#include "formats/images/icon_composite.h"
#include "formats/images/icon_file_format.h"
#include "formats/images/icon_image_decoder.h"
#include "formats/images/png_encoder.h"
#include "formats/images/rgba_scale.h"
#include "formats/modules/resource_types.h"
#include "model/image_item.h"
#include "sources/group_icon_dir.h"
#include "win32/modules/module.h"
#include "win32/modules/sparse_file_image.h"

namespace glyph::thumb {
namespace {

// The depth an entry claims; entries that give only a colour count (or nothing) are read
// the way the image lists read them (an 8-bit count never reaches 256).
uint16_t entryDepth(uint16_t bitCount, uint8_t colours) {
  return bitCount != 0 ? bitCount : BitCountFromColors(colours);
}

// The first read: enough to tell the kind of file, and an icon file's directory header.
constexpr uint64_t kFirstRead = 4096;

uint32_t longerSide(const IconCandidate& c) { return std::max(c.width, c.height); }

// The image bytes of one candidate, read from the file only when the image is tried; an
// empty view when they cannot be had.
using ImageSource = std::function<ByteView()>;

// The images of one file tried so far. An image that did not decode is remembered by where
// its bytes lie, so that entries (and groups) naming it again cost nothing: a small file
// whose many entries name one large broken image is decoded once, not once per entry.
class ImageTrials {
 public:
  explicit ImageTrials(PictureWork* work) : work_(work) {}

  // Tries the images in preference order; the first that decodes is the picture.
  Result<IconImage> firstDecodable(const std::vector<IconCandidate>& candidates,
                                   const std::vector<ImageSource>& images, uint32_t size) {
    for (const size_t k : PreferenceOrder(candidates, size)) {
      const ByteView bytes = images[k]();
      if (bytes.empty()) continue;
      if (!tried_.insert({bytes.data(), bytes.size()}).second) continue;  // refused before
      if (work_ != nullptr) ++work_->imagesDecoded;
      auto icon = decodeIconImage(bytes);
      if (!icon || !RgbaRows::ofIcon(*icon)) continue;
      return icon;
    }
    return Error{ErrorCode::NotFound, "no icon image that can be read"};
  }

 private:
  // Where the bytes of each image tried lie; all but the one that decoded were refused.
  std::set<std::pair<const uint8_t*, size_t>> tried_;
  PictureWork* work_;
};

// Of a module only the headers, the resource directory, the icon group and the images tried
// are read.
Result<IconImage> modulePicture(SparseFileImage file, uint32_t size, ImageTrials& trials) {
  auto module = Module::openDirectory(std::move(file));
  if (!module) return module.error();
  const ResourceTable& table = module->resources();
  const std::vector<uint32_t>* groups = table.namesOf(RT_GROUP_ICON);
  if (groups == nullptr) return Error{ErrorCode::NotFound, "the module has no icon"};
  // The first group in directory order is the program's icon; a later one is shown only
  // when no image of the first can be read.
  for (const uint32_t index : *groups) {
    const ResourceRecord& group = table.record(index);
    if (!group.readable) continue;
    if (auto read = module->readResource(group); !read) return read.error();
    std::vector<IconCandidate> candidates;
    std::vector<ImageSource> images;
    for (const GRPICONDIRENTRY& entry : parseGroupIconDir(group.payload)) {
      candidates.push_back({iconEntrySide(entry.bWidth), iconEntrySide(entry.bHeight),
                            entryDepth(entry.wBitCount, entry.bColorCount)});
      const ResourceRecord* image = table.find(RT_ICON, ResourceName::Number(entry.nId));
      images.push_back([&module, image, entry]() -> ByteView {
        if (image == nullptr || !image->readable || !module->readResource(*image)) return {};
        // As the module's icon lists: an entry whose length is 0 or more than the resource
        // holds has the resource's own bytes.
        const ByteView bytes = image->payload;
        if (entry.dwBytesInRes != 0 && entry.dwBytesInRes <= bytes.size())
          return bytes.clamp(0, entry.dwBytesInRes);
        return bytes;
      });
    }
    auto picture = trials.firstDecodable(candidates, images, size);
    if (picture) return picture;
  }
  return Error{ErrorCode::NotFound, "the module has no icon that can be read"};
}

// The images whose entries follow the directory dir in bytes (reader just past it), each
// tried at its entry's size and depth; cursors: the entries hold a hotspot where an icon's
// hold planes and depth. fetch(image) makes an image's bytes there before it is decoded.
Result<IconImage> entriesPicture(const ICONDIR& dir, ByteReader& reader, ByteView bytes, bool cursors,
                                 const std::function<bool(ByteView)>& fetch, const char* noImage,
                                 uint32_t size, ImageTrials& trials) {
  std::vector<IconCandidate> candidates;
  std::vector<ImageSource> images;
  for (uint32_t i = 0; i < dir.idCount; ++i) {
    auto entry = parseIconDirEntry(reader);
    if (!entry) break;  // the directory claims more entries than the bytes hold
    candidates.push_back({iconEntrySide(entry->bWidth), iconEntrySide(entry->bHeight),
                          entryDepth(cursors ? uint16_t{0} : entry->wBitCount, entry->bColorCount)});
    auto image = bytes.subview(entry->dwImageOffset, entry->dwBytesInRes, "icon image");
    images.push_back([&fetch, image]() -> ByteView {
      if (!image || !fetch(*image)) return {};
      return *image;
    });
  }
  if (candidates.empty()) return Error{ErrorCode::NotFound, noImage};
  return trials.firstDecodable(candidates, images, size);
}

// Of an icon file (or a cursor file) only the directory and the images tried are read.
Result<IconImage> iconFilePicture(SparseFileImage& file, uint32_t size, ImageTrials& trials, bool cursors) {
  const ByteView bytes = file.view();
  ByteReader reader(bytes);
  auto dir = parseIconDir(reader);
  if (!dir) return dir.error();
  if (auto entries = file.read(reader.position(), uint64_t{dir->idCount} * kIconDirEntrySize); !entries) {
    return entries.error();
  }
  return entriesPicture(
      *dir, reader, bytes, cursors, [&file](ByteView image) { return static_cast<bool>(file.read(image)); },
      "the icon file holds no image", size, trials);
}

// Of an animated cursor the first frame that its first step shows: the file is read whole
// (within the buffer limit), the frame's images tried as an icon file's are.
Result<IconImage> aniFilePicture(SparseFileImage& file, uint32_t size, ImageTrials& trials) {
  if (file.size() > limits::kMaxBufferBytes) {
    return Error{ErrorCode::OverLimit, "an animated cursor larger than the 256 MiB limit"};
  }
  if (auto whole = file.read(0, file.size()); !whole) return whole.error();
  auto animation = decodeAniFile(file.view());
  if (!animation) return animation.error();
  const ByteView frame = animation->frames[animation->steps.front().frame];
  ByteReader reader(frame);
  auto dir = parseIconDir(reader);
  if (!dir) return dir.error();
  return entriesPicture(
      *dir, reader, frame, dir->idType == kCursorType, [](ByteView) { return true; },
      "the animated cursor's first frame holds no image", size, trials);
}

// The picture a file shows, as it was decoded: an icon image, or a bitmap.
using FileImage = std::variant<IconImage, Dib>;

template <class Image>
Result<FileImage> asFileImage(Result<Image> image) {
  if (!image) return image.error();
  return FileImage(std::move(*image));
}

Result<FileImage> fileImage(const std::string& path, uint32_t size, PictureWork* work) {
  // Read into memory of our own, a range at a time and each byte once: a file that shrinks
  // while it is read gives an error, not a fault on a mapped page.
  auto file = SparseFileImage::open(path);
  if (!file) return file.error();
  if (auto first = file->read(0, kFirstRead); !first) return first.error();
  const ByteView bytes = file->view();
  ImageTrials trials(work);
  switch (KindOfContent(bytes)) {
    case ContentKind::IconFile:
      return asFileImage(iconFilePicture(*file, size, trials, false));
    case ContentKind::CursorFile:
      return asFileImage(iconFilePicture(*file, size, trials, true));
    case ContentKind::AnimatedCursorFile:
      return asFileImage(aniFilePicture(*file, size, trials));
    case ContentKind::BitmapFile:
    case ContentKind::PngFile:
      break;
    case ContentKind::Module:
      return asFileImage(modulePicture(std::move(*file), size, trials));
  }
  // A bitmap file, or a PNG file (one 32-bit image, as the icon file reader reads it): the
  // whole file is the picture.
  if (auto whole = file->read(0, file->size()); !whole) return whole.error();
  if (KindOfContent(bytes) == ContentKind::BitmapFile) {
    auto bitmap = decodeBitmapFile(bytes);
    if (bitmap && !RgbaRows::ofBitmap(*bitmap)) return RgbaRows::ofBitmap(*bitmap).error();
    return asFileImage(std::move(bitmap));
  }
  return asFileImage(trials.firstDecodable({{0, 0, 32}}, {[bytes] { return bytes; }}, size));
}

Result<RgbaRows> rowsOf(const FileImage& image) {
  if (const auto* icon = std::get_if<IconImage>(&image)) return RgbaRows::ofIcon(*icon);
  return RgbaRows::ofBitmap(std::get<Dib>(image));
}

}  // namespace

std::vector<size_t> PreferenceOrder(const std::vector<IconCandidate>& candidates, uint32_t size) {
  std::vector<size_t> order(candidates.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const IconCandidate& x = candidates[a];
    const IconCandidate& y = candidates[b];
    const bool xBig = longerSide(x) >= size;
    const bool yBig = longerSide(y) >= size;
    if (xBig != yBig) return xBig;
    if (longerSide(x) != longerSide(y))
      return xBig ? longerSide(x) < longerSide(y) : longerSide(x) > longerSide(y);
    return x.bitCount > y.bitCount;
  });
  return order;
}

Result<RgbaPixels> FilePicture(const std::string& path, uint32_t size, PictureWork* work) {
  auto image = fileImage(path, size, work);
  if (!image) return image.error();
  if (const auto* icon = std::get_if<IconImage>(&*image)) return compositeIcon(*icon);
  return bitmapPixels(std::get<Dib>(*image));
}

Result<std::vector<uint8_t>> MakeThumbnail(const std::string& path, uint32_t size) {
  auto image = fileImage(path, size, nullptr);
  if (!image) return image.error();
  // A row at a time: a bitmap as large as the readers take (16,384 pixels a side, 1 GiB as
  // RGBA) costs a few rows beside its own pixels.
  auto rows = rowsOf(*image);
  if (!rows) return rows.error();
  const RgbaRows& picture = *rows;
  return encodePng(scaleRowsToFit(
      picture.width(), picture.height(), [&picture](uint32_t y, uint8_t* out) { picture.read(y, out); },
      size));
}

}  // namespace glyph::thumb
