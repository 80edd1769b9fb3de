#include "sources/icon_file_reader.h"

#include <array>
#include <new>
#include <optional>
#include <vector>

#include "base/worker_pool.h"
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

namespace {

using Entry = PreparedIconFile::Entry;

// Reads the directory and the image bytes of every entry that can have a picture, applying
// the file's budget, and decodes those images on all threads.
void ReadEntries(PreparedIconFile& prepared) {
  ReadOnlyFile file(prepared.path);
  const Result<ICONDIR> dir = ReadDirectory(file);
  if (!dir) {
    prepared.refused = dir.error().message;
    return;
  }

  // Sound files keep each image's data apart, so all entries together never claim more
  // bytes than the file holds; entries that point at the same data again and again (a
  // cheap way to make a small file fill memory) are refused once that budget is spent.
  uint64_t budget = file.Size();
  std::vector<std::vector<uint8_t>> images;  // beside entries: the bytes of each, or none

  for (uint32_t i = 0; i < dir->idCount; ++i) {
    Entry& e = prepared.entries.emplace_back();
    e.index = i;
    images.emplace_back();
    const std::optional<ICONDIRENTRY> entry = ReadEntry(file, i);
    if (!entry) {  // the directory claims more entries than the file holds
      e.problem = "its directory entry lies past the end of the file";
      break;
    }

    ImageItem& item = e.item;
    item.kind = ImageKind::Icon;
    item.width = iconEntrySide(entry->bWidth);
    item.height = iconEntrySide(entry->bHeight);
    item.bitCount = entry->wBitCount;
    item.planes = entry->wPlanes;
    const uint32_t size = entry->dwBytesInRes;
    if (size == 0) {
      e.problem = "0 bytes";
      continue;
    }
    if (item.bitCount == 0) item.SetBitCountFromColors(entry->bColorCount);
    if (item.planes == 0) item.planes = 1;

    // The image must lie inside the file, within the buffer limit and the budget.
    if (!fitsWithin(entry->dwImageOffset, size, file.Size())) {
      e.problem = "its data lies outside the file";
      continue;
    }
    if (size > limits::kMaxBufferBytes) {
      e.problem = "larger than the 256 MiB limit";
      continue;
    }
    if (size > budget) {
      e.problem = "its data was claimed by other images already";
      continue;
    }
    auto buffer = tryAllocateBytes(size);
    if (!buffer) {  // what was appended stays; no standard icon is chosen
      prepared.entries.pop_back();
      images.pop_back();
      prepared.stopped = "out of memory for " + std::to_string(size) + " bytes";
      break;
    }
    if (!file.Seek(entry->dwImageOffset) || file.Read(*buffer) != size) {
      e.problem = "the file ended while it was read";
      continue;
    }
    budget -= size;
    images.back() = std::move(*buffer);
  }
  file.Close();

  uint64_t pixels = 0;  // as the entries state them: only a measure of the work
  for (const Entry& e : prepared.entries) pixels += uint64_t{e.item.width} * e.item.height;
  parallelForIf(pixels >= kParallelDecodePixels, prepared.entries.size(), [&](size_t i) {
    Entry& e = prepared.entries[i];
    if (!e.problem.empty()) return;
    const std::vector<uint8_t>& image = images[i];
    e.decoded = DecodeIconBits(image.data(), static_cast<uint32_t>(image.size()));
    e.png = isPngData(ByteView(image.data(), image.size()));
    std::vector<uint8_t>().swap(images[i]);  // the bytes are not needed once decoded
  });
}

}  // namespace

PreparedIconFile PrepareIconFile(const std::string& path) {
  PreparedIconFile prepared;
  prepared.path = path;
  try {
    ReadEntries(prepared);
  } catch (...) {
    prepared.failure = std::current_exception();
  }
  return prepared;
}

bool AddPreparedIconFile(PreparedIconFile& prepared, ImageItemList& icons, ImageItemList& standardIcons,
                         std::string* why) {
  if (prepared.failure) std::rethrow_exception(prepared.failure);
  if (prepared.refused) {
    if (why != nullptr) *why = *prepared.refused;
    return false;
  }
  std::string problem;
  const int32_t before = icons.Count();

  for (Entry& e : prepared.entries) {
    if (!e.problem.empty()) {
      NoteEntryProblem(&problem, e.index, e.problem);
      continue;
    }
    Result<IconImage>& decoded = *e.decoded;
    if (!decoded) {
      NoteEntryProblem(&problem, e.index, decoded.error().message);
      continue;
    }
    const HICON icon = IconFromDecoded(std::move(decoded).value());
    if (icon == 0) {
      NoteEntryProblem(&problem, e.index, "no icon handle is left");
      continue;
    }
    ImageItem item = e.item;
    item.groupIndex = before;
    item.SetSourcePath(prepared.path);
    // A PNG image always becomes a 32-bit picture with alpha, whatever its entry says;
    // recording less would make a later save drop its alpha.
    item.origin.storedAsPng = e.png;
    if (item.origin.storedAsPng) item.bitCount = 32;
    item.handle = icon;
    item.origin.indexInGroup = static_cast<int32_t>(e.index);
    icons.Append(item);
  }
  prepared.entries.clear();
  if (prepared.stopped) {
    if (why != nullptr) *why = *prepared.stopped;
    return false;
  }

  if (icons.Count() > before) {
    const int32_t k = FindStandardIcon(icons, before);
    if (k != -1) standardIcons.Append(icons.At(k));
  }
  const bool appended = icons.Count() > before;
  if (!appended && why != nullptr) *why = problem.empty() ? "no image could be read" : problem;
  return appended;
}

bool ReadIconFile(const std::string& path, ImageItemList& icons, ImageItemList& standardIcons,
                  std::string* why) {
  PreparedIconFile prepared = PrepareIconFile(path);
  return AddPreparedIconFile(prepared, icons, standardIcons, why);
}

}  // namespace glyph
