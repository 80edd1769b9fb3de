#include "sources/bitmap_file_reader.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "formats/bytes/byte_reader.h"
#include "formats/bytes/checked_alloc.h"
#include "formats/bytes/limits.h"
#include "formats/images/dib_decoder.h"
#include "formats/modules/resource_name.h"
#include "sources/bitmap_header_fields.h"
#include "win32/files/read_only_file.h"
#include "win32/images/image_handles.h"

namespace glyph {
namespace {

constexpr uint16_t kBitmapFileType = 0x4D42;  // "BM"
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;  // the most of the info header that is read

Status CheckFileHeader(ByteView file) {
  if (file.size() < kFileHeaderSize) return Error{ErrorCode::Truncated, "too short for a bitmap file header"};
  ByteReader reader(file);
  const uint16_t type = reader.u16le().value();
  const uint32_t fileSize = reader.u32le().value();
  const uint16_t reserved1 = reader.u16le().value();
  const uint16_t reserved2 = reader.u16le().value();
  const uint32_t pixelOffset = reader.u32le().value();
  if (type != kBitmapFileType) return Error{ErrorCode::Malformed, "not a bitmap file (no BM signature)"};
  if (reserved1 != 0 || reserved2 != 0) return Error{ErrorCode::Malformed, "bitmap file header: reserved fields are not 0"};
  if (pixelOffset == 0 || pixelOffset >= fileSize) {
    return Error{ErrorCode::Malformed, "bitmap file header: pixel offset " + std::to_string(pixelOffset) +
                                           " is not below the file size " + std::to_string(fileSize)};
  }
  return Ok();
}

// The info header, which must be there whole as far as its fields are read.
std::optional<BitmapHeaderFields> ReadInfoHeader(ByteView file) {
  const ByteView header = file.clamp(kFileHeaderSize, kInfoHeaderSize);
  if (header.size() < 4 || header.size() < std::min<uint64_t>(loadU32le(header.data()), kInfoHeaderSize)) {
    return std::nullopt;
  }
  return ReadBitmapHeaderFields(header);
}

// The file's bytes, read once: all of them when the file is within the buffer limit (no
// bitmap within the limits needs more), else only the headers. Nothing when memory is short.
std::optional<FileBytes> ReadBytes(ReadOnlyFile& file) {
  const uint64_t wanted = file.Size() <= limits::kMaxBufferBytes ? file.Size()
                                                                  : kFileHeaderSize + kInfoHeaderSize;
  std::optional<FileBytes> bytes = tryAllocateBytes<FileBytes>(static_cast<size_t>(wanted));
  if (bytes) bytes->resize(file.Read(*bytes));  // shorter when the file shrank meanwhile
  return bytes;
}

// The header fields of a bitmap file whose pixels may be decoded, or why they may not.
Result<BitmapHeaderFields> CheckedFields(ByteView file) {
  if (const Status header = CheckFileHeader(file); !header) return header.error();
  const std::optional<BitmapHeaderFields> fields = ReadInfoHeader(file);
  if (!fields) return Error{ErrorCode::Truncated, "bitmap info header runs past the end of the file"};
  return *fields;
}

void Tell(std::string* why, const std::string& reason) {
  if (why != nullptr) *why = reason;
}

}  // namespace

void BitmapFileAhead::Read(const std::string& path) {
  ReadOnlyFile file(path);
  fileSize_ = file.Size();
  bytes_ = ReadBytes(file);
  read_ = true;
}

bool BitmapFileAhead::Plan(uint64_t& room) {
  planned_ = false;
  if (!read_ || !bytes_ || fileSize_ > limits::kMaxBufferBytes) return true;
  const ByteView file(bytes_->data(), bytes_->size());
  if (!CheckedFields(file)) return true;
  const uint64_t cost = bitmapFileDecodedBytes(file);
  if (cost > room) return false;
  room -= cost;
  planned_ = true;
  return true;
}

void BitmapFileAhead::Decode() {
  if (!planned_) return;
  try {
    decoded_ = decodeBitmapFile(ByteView(bytes_->data(), bytes_->size()));
  } catch (const std::bad_alloc&) {
    // Left to ReadBitmapFile, which reports the want of memory as it always did.
  }
}

bool ReadBitmapFile(const std::string& path, ImageItem& item, std::string* why, LoadBudget* budget,
                    BitmapFileAhead* ahead) {
  std::optional<FileBytes> bytes;
  uint64_t fileSize = 0;
  if (ahead != nullptr && ahead->read_) {
    bytes = std::move(ahead->bytes_);
    fileSize = ahead->fileSize_;
  } else {
    ReadOnlyFile file(path);
    fileSize = file.Size();
    bytes = ReadBytes(file);
  }  // closed before anything is decoded
  if (!bytes) {
    Tell(why, "out of memory for " + std::to_string(fileSize) + " bytes");
    return false;
  }
  const ByteView file(bytes->data(), bytes->size());
  const Result<BitmapHeaderFields> fields = CheckedFields(file);
  if (!fields) {
    Tell(why, fields.error().message);
    return false;
  }

  item.SetSourcePath(path);
  item.kind = ImageKind::Bitmap;
  item.width = fields->width;
  item.height = fields->height;
  item.planes = fields->planes;
  item.bitCount = fields->bitCount;
  item.groupIndex = -1;
  if (item.bitCount == 0) item.SetBitCountFromColors(fields->colorsUsed);
  if (item.planes == 0) item.planes = 1;

  item.handle = 0;
  if (fileSize > limits::kMaxBufferBytes) {
    Tell(why, "larger than the 256 MiB limit");
    return false;
  }
  LoadBudget fallback;
  LoadBudget& own = budget != nullptr ? *budget : fallback;
  const uint64_t cost = bitmapFileDecodedBytes(file);
  if (!own.TakePixels(cost)) {
    Tell(why, "its " + std::to_string(cost) + " bytes of pixels would pass the limit for one open");
    return false;
  }
  const bool decodedAhead = ahead != nullptr && ahead->decoded_;
  const Result<HBITMAP> bitmap = decodedAhead ? BitmapFromDecoded(std::move(*ahead->decoded_)) : BitmapFromFileBytes(file);
  if (decodedAhead) ahead->decoded_.reset();
  if (!bitmap) {
    own.ReturnPixels(cost);
    if (bitmap.error().message == kOutOfMemoryForPixels) own.NoteOutOfMemory("the bitmap");
    Tell(why, bitmap.error().message);
    return false;
  }
  item.handle = *bitmap;
  return true;
}

}  // namespace glyph
