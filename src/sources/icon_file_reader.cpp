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
                  std::string* why) {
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

  // Sound files keep each image's data apart, so all entries together never claim more
  // bytes than the file holds; entries that point at the same data again and again (a
  // cheap way to make a small file fill memory) are refused once that budget is spent.
  uint64_t budget = file.Size();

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
    if (size > budget) {
      NoteEntryProblem(&problem, i, "its data was claimed by other images already");
      continue;
    }
    auto buffer = tryAllocateBytes(size);
    if (!buffer) {  // what was appended stays; no standard icon is chosen
      if (why != nullptr) *why = "out of memory for " + std::to_string(size) + " bytes";
      return false;
    }
    if (!file.Seek(entry->dwImageOffset) || file.Read(*buffer) != size) {
      NoteEntryProblem(&problem, i, "the file ended while it was read");
      continue;
    }
    budget -= size;

    std::string decodeProblem;
    const HICON icon = IconFromBits(buffer->data(), size, &decodeProblem);
    if (icon == 0) {
      NoteEntryProblem(&problem, i, decodeProblem);
      continue;
    }
    // A PNG image always becomes a 32-bit picture with alpha, whatever its entry says;
    // recording less would make a later save drop its alpha.
    if (isPngData(ByteView(buffer->data(), buffer->size()))) item.bitCount = 32;
    item.handle = icon;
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
