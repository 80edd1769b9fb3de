#include "sources/icon_file_reader.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "formats/bytes/checked_alloc.h"
#include "formats/bytes/limits.h"
#include "formats/images/icon_file_format.h"
#include "formats/images/icon_image_decoder.h"
#include "model/icon_from_bits.h"
#include "sources/icon_image_cache.h"
#include "sources/icon_images_ahead.h"
#include "win32/files/read_only_file.h"

namespace glyph {
namespace {

// Where an icon file's bytes come from: the open file, or all of them read ahead.
class IconFileSource {
 public:
  explicit IconFileSource(const std::string& path) : file_(std::in_place, path), size_(file_->Size()) {}
  explicit IconFileSource(ByteView bytes) : bytes_(bytes), size_(bytes.size()) {}

  uint64_t size() const { return size_; }
  bool inMemory() const { return !file_; }
  // Fills out from offset; false when the file ends first.
  bool read(uint64_t offset, std::span<uint8_t> out) {
    if (!file_) {
      if (!fitsWithin(offset, out.size(), size_)) return false;
      std::copy_n(bytes_.data() + offset, out.size(), out.data());
      return true;
    }
    return file_->Seek(offset) && file_->Read(out) == out.size();
  }
  // The bytes read ahead, from offset; only when inMemory and they lie inside.
  ByteView view(uint64_t offset, uint64_t length) const { return bytes_.clamp(offset, length); }
  void close() {
    if (file_) file_->Close();
  }

 private:
  std::optional<ReadOnlyFile> file_;
  ByteView bytes_;
  uint64_t size_ = 0;
};

Result<ICONDIR> ReadDirectory(IconFileSource& source) {
  std::array<uint8_t, kIconDirSize> bytes{};
  if (!source.read(0, bytes)) return Error{ErrorCode::Truncated, "too short for an icon directory"};
  ByteReader reader(ByteView(bytes.data(), bytes.size()));
  auto dir = parseIconDir(reader);
  if (!dir) return dir.error();
  if (dir->idReserved != 0 || dir->idType != kIconType) {
    return Error{ErrorCode::Malformed, "not an icon file (reserved field " + std::to_string(dir->idReserved) +
                                           ", type " + std::to_string(dir->idType) + ")"};
  }
  if (dir->idCount == 0) return Error{ErrorCode::Malformed, "the icon directory lists no images"};
  return *dir;
}

// Keeps the first reason an entry failed, naming the entry.
void NoteEntryProblem(std::string* why, uint32_t index, const std::string& reason) {
  if (why != nullptr && why->empty()) *why = "image " + std::to_string(index + 1) + ": " + reason;
}

std::optional<ICONDIRENTRY> ReadEntry(IconFileSource& source, uint32_t index) {
  std::array<uint8_t, kIconDirEntrySize> bytes{};
  if (!source.read(kIconDirSize + uint64_t{kIconDirEntrySize} * index, bytes)) return std::nullopt;
  ByteReader reader(ByteView(bytes.data(), bytes.size()));
  auto entry = parseIconDirEntry(reader);
  if (!entry) return std::nullopt;
  return *entry;
}

// Why an entry's data cannot be an image at all, or nothing when it may be one.
const char* EntryDataProblem(const ICONDIRENTRY& entry, uint64_t fileSize) {
  if (entry.dwBytesInRes == 0) return "0 bytes";
  if (!fitsWithin(entry.dwImageOffset, entry.dwBytesInRes, fileSize)) return "its data lies outside the file";
  if (entry.dwBytesInRes > limits::kMaxBufferBytes) return "larger than the 256 MiB limit";
  return nullptr;
}

}  // namespace

// The images picked by Plan, then their pictures.
struct IconFileAhead::Pictures : IconImagesAhead {};

IconFileAhead::IconFileAhead() = default;
IconFileAhead::~IconFileAhead() = default;
IconFileAhead::IconFileAhead(IconFileAhead&&) noexcept = default;
IconFileAhead& IconFileAhead::operator=(IconFileAhead&&) noexcept = default;

void IconFileAhead::Read(const std::string& path) {
  bytes_.reset();
  pictures_.reset();
  IconFileSource file(path);
  // Nothing is read of a file that is no icon file, or one too large to hold whole.
  if (!ReadDirectory(file) || file.size() > limits::kMaxBufferBytes) return;
  std::optional<FileBytes> bytes = tryAllocateBytes<FileBytes>(static_cast<size_t>(file.size()));
  if (!bytes || !file.read(0, *bytes)) return;
  bytes_ = std::move(bytes);
}

bool IconFileAhead::Plan(uint64_t& room) {
  pictures_.reset();
  if (!bytes_) return true;
  IconFileSource file(ByteView(bytes_->data(), bytes_->size()));
  const Result<ICONDIR> dir = ReadDirectory(file);
  if (!dir) return true;
  pictures_ = std::make_unique<Pictures>();
  // As ReadIconFile walks: each image's data is spent from what the file holds once it is
  // read, before its pixels are counted; an image named again is not picked again.
  bool allFit = true;
  uint64_t bytesLeft = file.size();
  for (uint32_t i = 0; i < dir->idCount; ++i) {
    const std::optional<ICONDIRENTRY> entry = ReadEntry(file, i);
    if (!entry) break;
    if (EntryDataProblem(*entry, file.size()) != nullptr) continue;
    const ByteView image = file.view(entry->dwImageOffset, entry->dwBytesInRes);
    if (pictures_->has(image) || entry->dwBytesInRes > bytesLeft) continue;
    bytesLeft -= entry->dwBytesInRes;
    const uint64_t cost = iconImageDecodedBytes(image);
    if (cost > room) {  // the budget refuses it, and it is tried again when named again
      allFit = false;
      continue;
    }
    room -= cost;
    pictures_->add(image);
  }
  return allFit;
}

void IconFileAhead::Decode() {
  if (pictures_) pictures_->decodeAll();
}

void IconFileAhead::Forget() { pictures_.reset(); }

bool ReadIconFile(const std::string& path, ImageItemList& icons, ImageItemList& standardIcons,
                  std::string* why, LoadBudget* budget, IconFileAhead* ahead) {
  LoadBudget fallback;
  LoadBudget& pixels = budget != nullptr ? *budget : fallback;
  // Read whole and decoded ahead here, unless a batch did that already.
  IconFileAhead own;
  if (ahead == nullptr || !ahead->bytes_) {
    ahead = &own;
    own.Read(path);
    try {
      uint64_t room = pixels.limit() > pixels.used() ? pixels.limit() - pixels.used() : 0;
      own.Plan(room);
      own.Decode();
    } catch (const std::bad_alloc&) {  // only a shortcut: the walk below decodes what it needs
      own.Forget();
    }
  }
  IconFileSource file = ahead->bytes_ ? IconFileSource(ByteView(ahead->bytes_->data(), ahead->bytes_->size()))
                                      : IconFileSource(path);
  const Result<ICONDIR> dir = ReadDirectory(file);
  if (!dir) {
    if (why != nullptr) *why = dir.error().message;
    return false;
  }
  std::string problem;

  const int32_t before = icons.Count();
  ImageItem item;
  item.kind = ImageKind::Icon;
  item.groupIndex = before;
  item.SetSourcePath(path);

  // Sound files keep each image's data apart, so all distinct images together never claim
  // more bytes than the file holds; entries that name ever other parts of the same data (a
  // cheap way to make a small file decode without end) are refused once that is spent. An
  // entry that names an image again shares its picture and costs nothing.
  uint64_t bytesLeft = file.size();
  IconImageCache made;

  for (uint32_t i = 0; i < dir->idCount; ++i) {
    const std::optional<ICONDIRENTRY> entry = ReadEntry(file, i);
    if (!entry) {  // the directory claims more entries than the file holds
      NoteEntryProblem(&problem, i, "its directory entry lies past the end of the file");
      break;
    }

    item.width = iconEntrySide(entry->bWidth);
    item.height = iconEntrySide(entry->bHeight);
    item.bitCount = entry->wBitCount;
    item.planes = entry->wPlanes;
    const uint32_t size = entry->dwBytesInRes;
    if (item.bitCount == 0) item.SetBitCountFromColors(entry->bColorCount);
    if (item.planes == 0) item.planes = 1;

    // The image must lie inside the file, within the buffer limit and the budget.
    if (const char* unusable = EntryDataProblem(*entry, file.size())) {
      NoteEntryProblem(&problem, i, unusable);
      continue;
    }
    const IconImageCache::Lookup seen = made.Find(entry->dwImageOffset, size);
    if (seen.seen == IconImageCache::Seen::Refused) {
      NoteEntryProblem(&problem, i, "it names the data of an image that could not be read");
      continue;
    }
    if (seen.seen == IconImageCache::Seen::Made) {
      if (seen.copy == 0) {
        NoteEntryProblem(&problem, i, "no icon handle is left");
        continue;
      }
      item.origin.storedAsPng = seen.png;
      if (seen.png) item.bitCount = 32;
      item.handle = seen.copy;
      item.origin.indexInGroup = static_cast<int32_t>(i);
      icons.Append(item);
      continue;
    }
    if (size > bytesLeft) {
      NoteEntryProblem(&problem, i, "its data was claimed by other images already");
      continue;
    }
    // The image's bytes: a view of what was read ahead, or read from the file now.
    std::optional<std::vector<uint8_t>> buffer;
    ByteView image = file.view(entry->dwImageOffset, size);
    if (!file.inMemory()) {
      buffer = tryAllocateBytes(size);
      if (!buffer) {  // what was appended stays; no standard icon is chosen
        pixels.NoteOutOfMemory("image " + std::to_string(i + 1));
        if (why != nullptr) *why = "out of memory for " + std::to_string(size) + " bytes";
        return false;
      }
      if (!file.read(entry->dwImageOffset, *buffer)) {
        NoteEntryProblem(&problem, i, "the file ended while it was read");
        continue;
      }
      image = ByteView(buffer->data(), buffer->size());
    }
    bytesLeft -= size;

    const uint64_t cost = iconImageDecodedBytes(image);
    if (!pixels.TakePixels(cost)) {
      NoteEntryProblem(&problem, i, "its pixels would pass the limit for one open");
      continue;
    }
    std::string decodeProblem;
    std::optional<Result<IconImage>> decoded =
        ahead->pictures_ ? ahead->pictures_->take(image) : std::nullopt;
    const HICON icon = decoded ? IconFromDecoded(std::move(*decoded), &decodeProblem)
                               : IconFromBits(image.data(), size, &decodeProblem);
    if (icon == 0) {
      pixels.ReturnPixels(cost);
      if (decodeProblem == kOutOfMemoryForPixels) pixels.NoteOutOfMemory("image " + std::to_string(i + 1));
      made.NoteRefused(entry->dwImageOffset, size);
      NoteEntryProblem(&problem, i, decodeProblem);
      continue;
    }
    // A PNG image always becomes a 32-bit picture with alpha, whatever its entry says;
    // recording less would make a later save drop its alpha.
    item.origin.storedAsPng = isPngData(image);
    made.NoteMade(entry->dwImageOffset, size, icon, item.origin.storedAsPng);
    if (item.origin.storedAsPng) item.bitCount = 32;
    item.handle = icon;
    item.origin.indexInGroup = static_cast<int32_t>(i);
    icons.Append(item);
  }

  if (icons.Count() > before) {
    const int32_t k = FindStandardIcon(icons, before);
    if (k != -1) standardIcons.Append(icons.At(k));
  }
  file.close();
  const bool appended = icons.Count() > before;
  if (!appended && why != nullptr) *why = problem.empty() ? "no image could be read" : problem;
  return appended;
}

}  // namespace glyph
