#include "sources/icon_file_reader.h"

#include <algorithm>
#include <array>
#include <map>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "base/pixel_memory.h"
#include "formats/bytes/checked_alloc.h"
#include "formats/bytes/limits.h"
#include "formats/images/icon_file_format.h"
#include "formats/images/icon_image_decoder.h"
#include "model/icon_from_bits.h"
#include "sources/decoded_ahead.h"
#include "sources/icon_picture_shape.h"
#include "win32/files/read_only_file.h"
#include "win32/images/image_handles.h"

namespace glyph {
namespace {

// Where an icon file's bytes come from: the open file, or all of them read at once.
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
    return file_->ReadAt(offset, out) == out.size();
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

// What a file that is read as an icon file holds, told by its first bytes.
enum class IconFileContent { IconDirectory, CursorDirectory, PngImage, BitmapFile, Other };

bool startsWith(std::span<const uint8_t> bytes, std::string_view magic) {
  return bytes.size() >= magic.size() &&
         std::equal(magic.begin(), magic.end(), bytes.begin(),
                    [](char m, uint8_t b) { return static_cast<uint8_t>(m) == b; });
}

// What the first bytes of a file say it is, and, for one that cannot be read as icons, why,
// in words: files named .ico often hold something else (favicons a PNG or a bitmap, cursor
// files a cursor directory, animated cursors a RIFF file). A cursor directory is read as
// cursors; why then says what it is, for a caller that takes no cursors.
IconFileContent ClassifyIconFile(std::span<const uint8_t> head, std::string& why) {
  if (isPngData(ByteView(head.data(), head.size()))) return IconFileContent::PngImage;
  if (startsWith(head, "BM")) {
    why = "a bitmap file, not an icon file";
    return IconFileContent::BitmapFile;
  }
  if (head.size() < kIconDirSize) {
    why = "too short for an icon directory";
    return IconFileContent::Other;
  }
  ByteReader reader(ByteView(head.data(), head.size()));
  const ICONDIR dir = parseIconDir(reader).value();
  if (dir.idReserved == 0 && dir.idType == kIconType) return IconFileContent::IconDirectory;
  if (dir.idReserved == 0 && dir.idType == kCursorType) {
    why = "a cursor file (type 2), not an icon file";
    return IconFileContent::CursorDirectory;
  }
  if (startsWith(head, "RIFF")) {
    why = "a RIFF file, not an icon file";
  } else if (startsWith(head, "GIF87a") || startsWith(head, "GIF89a")) {
    why = "a GIF file, not an icon file";
  } else if (startsWith(head, "\xFF\xD8\xFF")) {
    why = "a JPEG file, not an icon file";
  } else {
    why = "not an icon file (reserved field " + std::to_string(dir.idReserved) + ", type " +
          std::to_string(dir.idType) + ")";
  }
  return IconFileContent::Other;
}

// The first bytes of the file, as many as telling its content needs (fewer when it is shorter).
std::vector<uint8_t> ReadHead(IconFileSource& source) {
  constexpr uint64_t kHeadBytes = 8;  // the PNG signature
  std::vector<uint8_t> head(static_cast<size_t>(std::min(kHeadBytes, source.size())));
  if (!source.read(0, head)) head.clear();  // the file shrank meanwhile
  return head;
}

Result<ICONDIR> ReadDirectory(IconFileSource& source) {
  std::array<uint8_t, kIconDirSize> bytes{};
  if (!source.read(0, bytes)) return Error{ErrorCode::Truncated, "too short for an icon directory"};
  ByteReader reader(ByteView(bytes.data(), bytes.size()));
  auto dir = parseIconDir(reader);
  if (!dir) return dir.error();
  if (dir->idCount == 0) return Error{ErrorCode::Malformed, "the icon directory lists no images"};
  return *dir;
}

// The one entry of a PNG file read as an icon file: the whole file, a 32-bit image whose
// size its own header gives (the item takes it from the picture).
ICONDIRENTRY PngFileEntry(uint64_t fileSize) {
  ICONDIRENTRY entry;
  entry.wPlanes = 1;
  entry.wBitCount = 32;
  entry.dwBytesInRes = static_cast<uint32_t>(std::min<uint64_t>(fileSize, UINT32_MAX));
  entry.dwImageOffset = 0;
  return entry;
}

// Keeps the first reason an entry failed, naming the entry.
void NoteEntryProblem(std::string* why, uint32_t index, std::string_view reason) {
  if (why != nullptr && why->empty())
    *why = "image " + std::to_string(index + 1) + ": " + std::string(reason);
}

std::optional<ICONDIRENTRY> ReadEntry(IconFileSource& source, uint32_t index) {
  std::array<uint8_t, kIconDirEntrySize> bytes{};
  if (!source.read(kIconDirSize + uint64_t{kIconDirEntrySize} * index, bytes)) return std::nullopt;
  ByteReader reader(ByteView(bytes.data(), bytes.size()));
  auto entry = parseIconDirEntry(reader);
  if (!entry) return std::nullopt;
  return *entry;
}

// Why an entry's data cannot be an image at all.
struct EntryProblem {
  ErrorCode code;
  const char* text;
};
constexpr EntryProblem kNoBytes{ErrorCode::Malformed, "0 bytes"};
constexpr EntryProblem kOutsideFile{ErrorCode::OutOfRange, "its data lies outside the file"};
constexpr EntryProblem kOverBufferLimit{ErrorCode::OverLimit, "larger than the 256 MiB limit"};

// Why an entry's data cannot be an image at all, or nothing when it may be one.
const EntryProblem* EntryDataProblem(const ICONDIRENTRY& entry, uint64_t fileSize) {
  if (entry.dwBytesInRes == 0) return &kNoBytes;
  if (!fitsWithin(entry.dwImageOffset, entry.dwBytesInRes, fileSize)) return &kOutsideFile;
  if (entry.dwBytesInRes > limits::kMaxBufferBytes) return &kOverBufferLimit;
  return nullptr;
}

struct PlannedIconEntry {
  ICONDIRENTRY entry;
  const EntryProblem* problem;  // null when the data may be an image
  int32_t image;                // into IconFileWalk::images; -1 with a problem
};

// A distinct image (distinct bytes of the file) that entries name.
struct PlannedIconImage {
  uint32_t offset = 0;
  uint32_t size = 0;
  uint64_t cost = 0;  // what it holds decoded; known only for a file read whole
};

// Decodes image as IconFromBits would; memory that runs out fails this image alone.
Result<IconImage> decodeIcon(ByteView image) {
  try {
    return DecodeIconBits(image.data(), static_cast<uint32_t>(image.size()));
  } catch (const std::bad_alloc&) {
    return outOfMemoryForPixels();
  }
}

// What has become of an image in this load so far.
struct IconImageState {
  HICON made = 0;
  bool png = false;
  bool refused = false;
  ErrorCode why = ErrorCode::Malformed;  // for refused
};

}  // namespace

struct IconFileWalk {
  std::optional<FileBytes> bytes;  // the whole file, when it was read at once
  std::optional<IconFileSource> source;
  IconFileContent content = IconFileContent::Other;
  Result<ICONDIR> dir = Error{ErrorCode::Truncated, "not read"};
  std::optional<BitmapFilePlan> bitmap;  // a bitmap file named as an icon file, read as one
  uint32_t claimedEntries = 0;
  std::vector<PlannedIconEntry> entries;  // those the file holds, in directory order
  std::vector<PlannedIconImage> images;
  DecodedAhead<IconImage> ahead;
  std::shared_ptr<const HeldAnimation> animation;  // for a frame of one
  std::string noteName;                            // "frame 3, " for a frame; empty for a file

  ByteView image(const PlannedIconImage& planned) const { return source->view(planned.offset, planned.size); }

  void walkEntries() {
    claimedEntries = dir->idCount;
    std::map<std::pair<uint32_t, uint32_t>, int32_t> numbers;
    for (uint32_t i = 0; i < claimedEntries; ++i) {
      const std::optional<ICONDIRENTRY> entry = content == IconFileContent::PngImage
                                                    ? PngFileEntry(source->size())
                                                    : ReadEntry(*source, i);
      if (!entry) break;
      const EntryProblem* problem = EntryDataProblem(*entry, source->size());
      int32_t number = -1;
      if (problem == nullptr) {
        const auto [at, added] = numbers.emplace(std::pair{entry->dwImageOffset, entry->dwBytesInRes},
                                                 static_cast<int32_t>(images.size()));
        if (added) {
          PlannedIconImage& planned = images.emplace_back();
          planned.offset = entry->dwImageOffset;
          planned.size = entry->dwBytesInRes;
          if (source->inMemory()) planned.cost = iconImageDecodedBytes(image(planned));
        }
        number = at->second;
      }
      entries.push_back({*entry, problem, number});
    }
  }
};

namespace {

// Files up to this size are read whole before their content is told.
constexpr uint64_t kReadWholeFirstBytes = uint64_t{1} << 20;

// Reads all of walk's open file into memory, which its source then reads from; leaves the
// file open and nothing held when memory or the file's bytes run short.
void holdWhole(IconFileWalk& walk) {
  const uint64_t size = walk.source->size();
  std::optional<FileBytes> bytes = tryAllocateBytes<FileBytes>(static_cast<size_t>(size));
  if (bytes && walk.source->read(0, *bytes)) {
    walk.bytes = std::move(bytes);
    walk.source.emplace(ByteView(walk.bytes->data(), walk.bytes->size()));
  }
}

}  // namespace

IconFilePlan::IconFilePlan() = default;
IconFilePlan::~IconFilePlan() = default;
IconFilePlan::IconFilePlan(IconFilePlan&&) noexcept = default;
IconFilePlan& IconFilePlan::operator=(IconFilePlan&&) noexcept = default;

void IconFilePlan::Read(const std::string& path, bool imageByImage) {
  walk_.reset();
  auto walk = std::make_unique<IconFileWalk>();
  walk->source.emplace(path);
  // A small file is read whole at once, before its content is told, so that it costs one
  // read; one that proves to be no icon file is then let go as if it had not been held.
  const uint64_t size = walk->source->size();
  if (size <= kReadWholeFirstBytes) holdWhole(*walk);
  std::string why;
  walk->content = ClassifyIconFile(ReadHead(*walk->source), why);
  switch (walk->content) {
    case IconFileContent::IconDirectory:
    case IconFileContent::CursorDirectory:
      walk->dir = ReadDirectory(*walk->source);
      break;
    case IconFileContent::PngImage:
      walk->dir = ICONDIR{0, kIconType, 1};
      break;
    case IconFileContent::BitmapFile:
      // Read as a bitmap file is: the plan of its one bitmap, the file opened again.
      walk->source->close();
      walk->source.emplace(ByteView());
      walk->bytes.reset();
      walk->dir = Error{ErrorCode::Malformed, why};
      walk->bitmap.emplace();
      walk->bitmap->Read(path);
      walk_ = std::move(walk);
      return;
    case IconFileContent::Other:
      walk->dir = Error{ErrorCode::Malformed, why};
      break;
  }
  // Nothing is held of a file that is no icon file, or one too large to hold whole.
  if (!walk->dir && walk->bytes) {
    walk->source.emplace(ByteView());
    walk->bytes.reset();
  }
  if (walk->dir && !walk->bytes && size <= limits::kMaxBufferBytes) holdWhole(*walk);
  if (!walk->bytes && !imageByImage) return;
  if (walk->dir) walk->walkEntries();
  walk_ = std::move(walk);
}

void IconFilePlan::ReadFrame(ByteView frame, std::shared_ptr<const HeldAnimation> animation,
                             std::string name) {
  auto walk = std::make_unique<IconFileWalk>();
  walk->source.emplace(frame);
  walk->animation = std::move(animation);
  walk->noteName = std::move(name);
  walk->noteName += ", ";
  std::string why;
  walk->content = ClassifyIconFile(ReadHead(*walk->source), why);
  if (walk->content == IconFileContent::IconDirectory || walk->content == IconFileContent::CursorDirectory) {
    walk->dir = ReadDirectory(*walk->source);
  } else {
    walk->dir = Error{ErrorCode::Malformed, why.empty() ? "not an icon or cursor file" : why};
  }
  if (walk->dir) walk->walkEntries();
  walk_ = std::move(walk);
}

bool IconFilePlan::HoldsFile() const {
  return walk_ && (walk_->bytes || walk_->bitmap || (walk_->source && walk_->source->inMemory()));
}

// As the load walks: each image's data is spent from what the file holds once it is read,
// before its pixels are counted; an image picked is not picked again.
bool IconFilePlan::PickAhead(uint64_t& room) {
  if (walk_ && walk_->bitmap) return walk_->bitmap->PickAhead(room);
  if (!HoldsFile() || !walk_->dir) return true;
  walk_->ahead.Clear();
  std::vector<bool> picked(walk_->images.size());
  bool allFit = true;
  uint64_t bytesLeft = walk_->source->size();
  for (const PlannedIconEntry& entry : walk_->entries) {
    if (entry.image < 0 || picked[static_cast<size_t>(entry.image)]) continue;
    const PlannedIconImage& image = walk_->images[static_cast<size_t>(entry.image)];
    if (image.size > bytesLeft) continue;
    bytesLeft -= image.size;
    if (image.cost > room) {  // the budget refuses it, and it is tried again when named again
      allFit = false;
      continue;
    }
    room -= image.cost;
    picked[static_cast<size_t>(entry.image)] = true;
    walk_->ahead.Pick(static_cast<size_t>(entry.image), image.cost);
  }
  return allFit;
}

void IconFilePlan::DecodeAhead() {
  if (walk_ && walk_->bitmap) return walk_->bitmap->DecodeAhead();
  if (!HoldsFile()) return;
  const IconFileWalk& walk = *walk_;
  walk_->ahead.DecodeAll([&walk](size_t i) {
    const ByteView image = walk.image(walk.images[i]);
    return DecodeIconBits(image.data(), static_cast<uint32_t>(image.size()));
  });
}

void IconFilePlan::ForgetAhead() {
  if (!walk_) return;
  walk_->ahead.Clear();
  if (walk_->bitmap) walk_->bitmap->ForgetAhead();
}

bool IconFilePlan::Load(const std::string& path, ImageItemList& iconList, ImageItemList& standardIcons,
                        ImageItemList* bitmaps, ImageItemList* cursors, std::string* why,
                        LoadBudget& pixels) {
  if (walk_ && walk_->bitmap && bitmaps != nullptr) {
    ImageItem item;
    if (!walk_->bitmap->Load(path, item, why, pixels)) return false;
    bitmaps->Append(item);
    return true;
  }
  if (!walk_ || !walk_->dir) {
    if (why != nullptr) *why = walk_ ? walk_->dir.error().message : "the file was not read";
    return false;
  }
  IconFileWalk& walk = *walk_;
  IconFileSource& file = *walk.source;
  // A cursor file's images are cursors: their entries hold the hotspot where an icon's hold
  // planes and bit count, so each depth is the image's own.
  const bool cursorFile = walk.content == IconFileContent::CursorDirectory;
  if (cursorFile && cursors == nullptr) {
    if (why != nullptr) *why = "a cursor file (type 2), not an icon file";
    return false;
  }
  ImageItemList& icons = cursorFile ? *cursors : iconList;
  std::string problem;
  // Counted against the file, named as the problem is. Only a file's first reason is kept, so
  // the others are counted without being worded: a directory may claim 65,535 entries.
  const auto failed = [&pixels, &walk](uint32_t index, ErrorCode code, std::string_view reason) {
    if (!pixels.WantsFailureReason()) return pixels.NotePictureFailed({code, {}});
    std::string note = walk.noteName;
    note += "image ";
    note += std::to_string(index + 1);
    note += ": ";
    note += reason;
    pixels.NotePictureFailed({code, std::move(note)});
  };

  const int32_t before = icons.Count();
  ImageItem item;
  item.kind = cursorFile ? ImageKind::Cursor : ImageKind::Icon;
  item.groupIndex = before;
  item.SetSourcePath(path);

  // Sound files keep each image's data apart, so all distinct images together never claim
  // more bytes than the file holds; entries that name ever other parts of the same data (a
  // cheap way to make a small file decode without end) are refused once that is spent. An
  // entry that names an image again shares its picture and costs nothing.
  uint64_t bytesLeft = file.size();
  std::vector<IconImageState> states(walk.images.size());

  for (uint32_t i = 0; i < walk.entries.size(); ++i) {
    const PlannedIconEntry& planned = walk.entries[i];
    const ICONDIRENTRY& entry = planned.entry;
    const uint16_t entryBitCount = cursorFile ? uint16_t{0} : entry.wBitCount;
    RecordEntryShape(item, {entry.bWidth, entry.bHeight, entry.bColorCount,
                            cursorFile ? uint16_t{1} : entry.wPlanes, entryBitCount});
    if (cursorFile) {
      item.hotspotX = entry.wPlanes;
      item.hotspotY = entry.wBitCount;
    }
    const uint32_t size = entry.dwBytesInRes;

    // The image must lie inside the file, within the buffer limit and the budget.
    if (planned.problem != nullptr) {
      NoteEntryProblem(&problem, i, planned.problem->text);
      failed(i, planned.problem->code, planned.problem->text);
      continue;
    }
    const size_t number = static_cast<size_t>(planned.image);
    IconImageState& state = states[number];
    if (state.refused) {
      const char* reason = "it names the data of an image that could not be read";
      NoteEntryProblem(&problem, i, reason);
      if (state.why != ErrorCode::OutOfMemory) failed(i, state.why, reason);
      continue;
    }
    if (state.made != 0) {
      const HICON copy = CopyIcon(state.made);
      if (copy == 0) {
        NoteEntryProblem(&problem, i, "no icon handle is left");
        failed(i, ErrorCode::OverLimit, "no icon handle is left");
        continue;
      }
      item.origin.storedAsPng = state.png;
      if (state.png) item.bitCount = 32;
      RecordPictureShape(item, copy, entryBitCount);
      item.handle = copy;
      item.origin.indexInGroup = static_cast<int32_t>(i);
      icons.Append(item);
      continue;
    }
    if (size > bytesLeft) {
      NoteEntryProblem(&problem, i, "its data was claimed by other images already");
      failed(i, ErrorCode::Malformed, "its data was claimed by other images already");
      continue;
    }
    // The image's bytes: a view of what was read whole, or read from the file now.
    std::optional<std::vector<uint8_t>> buffer;
    ByteView image = file.view(entry.dwImageOffset, size);
    if (!file.inMemory()) {
      buffer = tryAllocateBytes(size);
      if (!buffer) {  // what was appended stays; no standard icon is chosen
        pixels.NoteOutOfMemory("image " + std::to_string(i + 1));
        if (why != nullptr) *why = outOfMemoryFor(size).message;
        return false;
      }
      if (!file.read(entry.dwImageOffset, *buffer)) {
        NoteEntryProblem(&problem, i, "the file ended while it was read");
        failed(i, ErrorCode::Truncated, "the file ended while it was read");
        continue;
      }
      image = ByteView(buffer->data(), buffer->size());
    }
    bytesLeft -= size;

    const uint64_t cost = file.inMemory() ? walk.images[number].cost : iconImageDecodedBytes(image);
    if (!pixels.TakePixels(cost)) {
      NoteEntryProblem(&problem, i, "its pixels would pass the limit for one open");
      continue;
    }
    std::optional<Result<IconImage>> ahead = walk.ahead.Take(number);
    Result<IconImage> decoded = ahead ? std::move(*ahead) : decodeIcon(image);
    if (decoded && walk.animation) decoded->animation = walk.animation;
    const HICON icon = decoded ? IconFromDecoded(std::move(decoded).value()) : 0;
    if (icon == 0) {
      pixels.ReturnPixels(cost);
      const Error reason = decoded ? Error{ErrorCode::OverLimit, "no icon handle is left"} : decoded.error();
      if (reason.code == ErrorCode::OutOfMemory) {
        pixels.NoteOutOfMemory("image " + std::to_string(i + 1));
      } else {
        failed(i, reason.code, reason.message);
      }
      state.refused = true;
      state.why = reason.code;
      NoteEntryProblem(&problem, i, reason.message);
      continue;
    }
    // A PNG image always becomes a 32-bit picture with alpha, whatever its entry says;
    // recording less would make a later save drop its alpha.
    item.origin.storedAsPng = isPngData(image);
    state.made = icon;
    state.png = item.origin.storedAsPng;
    if (item.origin.storedAsPng) item.bitCount = 32;
    RecordPictureShape(item, icon, entryBitCount);
    item.handle = icon;
    item.origin.indexInGroup = static_cast<int32_t>(i);
    icons.Append(item);
  }
  // The directory claims more entries than the file holds: each of the rest names nothing.
  if (walk.entries.size() < walk.claimedEntries) {
    const auto first = static_cast<uint32_t>(walk.entries.size());
    const char* reason = "its directory entry lies past the end of the file";
    NoteEntryProblem(&problem, first, reason);
    for (uint32_t i = first; i < walk.claimedEntries; ++i) failed(i, ErrorCode::Truncated, reason);
  }

  if (icons.Count() > before && !cursorFile) {
    const int32_t k = FindStandardIcon(icons, before);
    if (k != -1) standardIcons.Append(icons.At(k));
  }
  file.close();
  const bool appended = icons.Count() > before;
  if (!appended && why != nullptr) {
    *why = problem.empty() ? "no image could be read" : problem;
    // The one image of a PNG file is the file: say so rather than name an entry it lacks.
    const size_t reason = problem.find(": ");
    if (walk.content == IconFileContent::PngImage && reason != std::string::npos) {
      *why = "a PNG file whose image cannot be read" + problem.substr(reason);
    }
  }
  return appended;
}

bool ReadIconFile(const std::string& path, ImageItemList& icons, ImageItemList& standardIcons,
                  std::string* why, LoadBudget* budget, IconFilePlan* plan, ImageItemList* bitmaps,
                  ImageItemList* cursors) {
  LoadBudget fallback;
  LoadBudget& pixels = budget != nullptr ? *budget : fallback;
  // Read whole and decoded ahead here, unless a batch did that already.
  IconFilePlan own;
  if (plan == nullptr || !plan->HoldsFile()) {
    own.Read(path, true);
    DecodeAheadWithin(own, pixels.limit() > pixels.used() ? pixels.limit() - pixels.used() : 0);
    plan = &own;
  }
  return plan->Load(path, icons, standardIcons, bitmaps, cursors, why, pixels);
}

}  // namespace glyph
