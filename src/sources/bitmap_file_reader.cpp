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
std::optional<std::vector<uint8_t>> ReadBytes(ReadOnlyFile& file) {
  const uint64_t wanted = file.Size() <= limits::kMaxBufferBytes ? file.Size()
                                                                  : kFileHeaderSize + kInfoHeaderSize;
  std::vector<uint8_t> bytes;
  try {
    bytes.resize(static_cast<size_t>(wanted));
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  bytes.resize(file.Read(bytes));  // shorter when the file shrank meanwhile
  return bytes;
}

void Tell(std::string* why, const std::string& reason) {
  if (why != nullptr) *why = reason;
}

}  // namespace

bool ReadBitmapFile(const std::string& path, ImageItem& item, std::string* why, LoadBudget* budget) {
  std::optional<std::vector<uint8_t>> bytes;
  uint64_t fileSize = 0;
  {
    ReadOnlyFile file(path);
    fileSize = file.Size();
    bytes = ReadBytes(file);
  }  // closed before anything is decoded
  if (!bytes) {
    Tell(why, "out of memory for " + std::to_string(fileSize) + " bytes");
    return false;
  }
  const ByteView file(bytes->data(), bytes->size());
  if (const Status header = CheckFileHeader(file); !header) {
    Tell(why, header.error().message);
    return false;
  }
  const std::optional<BitmapHeaderFields> fields = ReadInfoHeader(file);
  if (!fields) {
    Tell(why, "bitmap info header runs past the end of the file");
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
  const Result<HBITMAP> bitmap = BitmapFromFileBytes(file);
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
