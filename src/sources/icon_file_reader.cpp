#include "sources/icon_file_reader.h"

#include <array>
#include <new>
#include <optional>
#include <vector>

#include "model/icon_from_bits.h"
#include "formats/bytes/checked_alloc.h"
#include "formats/bytes/limits.h"
#include "win32/files/read_only_file.h"
#include "formats/images/icon_image_decoder.h"
#include "formats/images/icon_file_format.h"
#include "sources/icon_image_cache.h"

namespace glyph {
namespace {


Result<ICONDIR> ReadDirectory(ReadOnlyFile& file) {
  std::array<uint8_t, kIconDirSize> bytes{};
  if (file.Read(bytes) != bytes.size()) {
    return Error{ErrorCode::Truncated, "too short for an icon directory"};
  }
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

std::optional<ICONDIRENTRY> ReadEntry(ReadOnlyFile& file, uint32_t index) {
  std::array<uint8_t, kIconDirEntrySize> bytes{};
  if (!file.Seek(kIconDirSize + uint64_t{kIconDirEntrySize} * index) ||
      file.Read(bytes) != bytes.size()) {
    return std::nullopt;
  }
  ByteReader reader(ByteView(bytes.data(), bytes.size()));
  auto entry = parseIconDirEntry(reader);
  if (!entry) return std::nullopt;
  return *entry;
}

}  // namespace

bool ReadIconFile(const std::string& path, ImageItemList& icons, ImageItemList& standardIcons,
                  std::string* why, LoadBudget* budget) {
  ReadOnlyFile file(path);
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
  uint64_t bytesLeft = file.Size();
  IconImageCache made;
  LoadBudget fallback;
  LoadBudget& pixels = budget != nullptr ? *budget : fallback;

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
    if (size == 0) {
      NoteEntryProblem(&problem, i, "0 bytes");
      continue;
    }
    if (item.bitCount == 0) item.SetBitCountFromColors(entry->bColorCount);
    if (item.planes == 0) item.planes = 1;

    // The image must lie inside the file, within the buffer limit and the budget.
    if (!fitsWithin(entry->dwImageOffset, size, file.Size())) {
      NoteEntryProblem(&problem, i, "its data lies outside the file");
      continue;
    }
    if (size > limits::kMaxBufferBytes) {
      NoteEntryProblem(&problem, i, "larger than the 256 MiB limit");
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
    auto buffer = tryAllocateBytes(size);
    if (!buffer) {  // what was appended stays; no standard icon is chosen
      pixels.NoteOutOfMemory("image " + std::to_string(i + 1));
      if (why != nullptr) *why = "out of memory for " + std::to_string(size) + " bytes";
      return false;
    }
    if (!file.Seek(entry->dwImageOffset) || file.Read(*buffer) != size) {
      NoteEntryProblem(&problem, i, "the file ended while it was read");
      continue;
    }
    bytesLeft -= size;

    const ByteView image(buffer->data(), buffer->size());
    const uint64_t cost = iconImageDecodedBytes(image);
    if (!pixels.TakePixels(cost)) {
      NoteEntryProblem(&problem, i, "its pixels would pass the limit for one open");
      continue;
    }
    std::string decodeProblem;
    const HICON icon = IconFromBits(buffer->data(), size, &decodeProblem);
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
  file.Close();
  const bool appended = icons.Count() > before;
  if (!appended && why != nullptr) *why = problem.empty() ? "no image could be read" : problem;
  return appended;
}

}  // namespace glyph
