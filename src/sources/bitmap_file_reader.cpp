/*
 * Turns a bitmap file into an ImageItem in two stages, so that a batch can read and decode ahead
 * of the load. Read takes the bytes, checks the headers and works out the cost of the pixels;
 * PickAhead and DecodeAhead may then decode within a given room. Load fills the item, charges the
 * budget and makes the handle, from the picture decoded ahead or else from the bytes held.
 * ReadBitmapFile runs both stages for a caller without a plan that has read.
 */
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

// The length check comes first because the five fields add up to exactly 14 bytes, so no value()
// call below can meet a failed read.
Status CheckFileHeader(ByteView file) {
  if (file.size() < kFileHeaderSize) return Error{ErrorCode::Truncated, "too short for a bitmap file header"};
  ByteReader reader(file);
  const uint16_t type = reader.u16le().value();
  const uint32_t fileSize = reader.u32le().value();
  const uint16_t reserved1 = reader.u16le().value();
  const uint16_t reserved2 = reader.u16le().value();
  const uint32_t pixelOffset = reader.u32le().value();
  if (type != kBitmapFileType) return Error{ErrorCode::Malformed, "not a bitmap file (no BM signature)"};
  if (reserved1 != 0 || reserved2 != 0)
    return Error{ErrorCode::Malformed, "bitmap file header: reserved fields are not 0"};
  // The offset is held against the size the header states, not the number of bytes read.
  if (pixelOffset == 0 || pixelOffset >= fileSize) {
    return Error{ErrorCode::Malformed, "bitmap file header: pixel offset " + std::to_string(pixelOffset) +
                                           " is not below the file size " + std::to_string(fileSize)};
  }
  return Ok();
}

// The info header, which must be there whole as far as its fields are read.
std::optional<BitmapHeaderFields> ReadInfoHeader(ByteView file) {
  const ByteView header = file.clamp(kFileHeaderSize, kInfoHeaderSize);
  // The header's own size field, capped at 40, sets how much must be present: a 12-byte header
  // needs 12 bytes, a 124-byte one only its first 40.
  if (header.size() < 4 || header.size() < std::min<uint64_t>(loadU32le(header.data()), kInfoHeaderSize)) {
    return std::nullopt;
  }
  return ReadBitmapHeaderFields(header);
}

// The file's bytes, read once: all of them when the file is within the buffer limit (no
// bitmap within the limits needs more), else only the headers. Nothing when memory is short.
std::optional<FileBytes> ReadBytes(ReadOnlyFile& file) {
  // Past the limit, 14 + 40 = 54 bytes still give Load the dimensions to put in the item.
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

void BitmapFilePlan::Read(const std::string& path) {
  ReadOnlyFile file(path);
  fileSize_ = file.Size();
  bytes_ = ReadBytes(file);
  read_ = true;
  // Pictures picked or decoded earlier came from the previous bytes, so they go before the new
  // headers are judged.
  ahead_.Clear();
  fields_.reset();
  if (bytes_) fields_ = CheckedFields(ByteView(bytes_->data(), bytes_->size()));
  // Tests the optional first and then the Result inside it; bytes_ is therefore set wherever
  // decodable_ is true.
  decodable_ = fields_ && *fields_ && fileSize_ <= limits::kMaxBufferBytes;
  cost_ = decodable_ ? bitmapFileDecodedBytes(ByteView(bytes_->data(), bytes_->size())) : 0;
}

// False means only that the picture did not fit in room. A bitmap that cannot be decoded costs
// nothing and gives true; Load reports its reason later.
bool BitmapFilePlan::PickAhead(uint64_t& room) {
  ahead_.Clear();
  if (!decodable_) return true;
  if (cost_ > room) return false;
  room -= cost_;
  ahead_.Pick(0, cost_);
  return true;
}

void BitmapFilePlan::DecodeAhead() {
  if (!decodable_) return;
  const ByteView file(bytes_->data(), bytes_->size());
  // Picture 0 is the only one a plan can hold. DecodeAll leaves nothing waiting, so the view is
  // not needed after this call.
  ahead_.DecodeAll([file](size_t) { return decodeBitmapFile(file); });
}

bool BitmapFilePlan::Load(const std::string& path, ImageItem& item, std::string* why, LoadBudget& budget) {
  if (!read_) Read(path);
  if (!bytes_) {
    Tell(why, outOfMemoryFor(fileSize_).message);
    return false;
  }
  const ByteView file(bytes_->data(), bytes_->size());
  const Result<BitmapHeaderFields>& fields = *fields_;
  if (!fields) {
    Tell(why, fields.error().message);
    return false;
  }

  // From here on item is changed even when false is returned: a failure below leaves its
  // dimensions set and its handle 0.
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
  // Needed apart from the budget check: cost_ is 0 for such a file, and bytes_ holds only its
  // headers.
  if (fileSize_ > limits::kMaxBufferBytes) {
    budget.NotePictureFailed({ErrorCode::OverLimit, "the bitmap: larger than the 256 MiB limit"});
    Tell(why, "larger than the 256 MiB limit");
    return false;
  }
  // Charged before any decoding here, and given back below if no handle comes of it.
  if (!budget.TakePixels(cost_)) {
    Tell(why, "its " + std::to_string(cost_) + " bytes of pixels would pass the limit for one open");
    return false;
  }
  // Empty when the picture was not picked or memory ran short while decoding ahead; the bytes are
  // then decoded now.
  std::optional<Result<Dib>> ahead = ahead_.Take(0);
  const Result<HBITMAP> bitmap = ahead ? BitmapFromDecoded(std::move(*ahead)) : BitmapFromFileBytes(file);
  if (!bitmap) {
    budget.ReturnPixels(cost_);
    if (bitmap.error().code == ErrorCode::OutOfMemory) {
      budget.NoteOutOfMemory("the bitmap");
    } else {
      budget.NotePictureFailed({bitmap.error().code, "the bitmap: " + bitmap.error().message});
    }
    Tell(why, bitmap.error().message);
    return false;
  }
  item.handle = *bitmap;
  return true;
}

bool ReadBitmapFile(const std::string& path, ImageItem& item, std::string* why, LoadBudget* budget,
                    BitmapFilePlan* plan) {
  LoadBudget fallback;
  BitmapFilePlan own;
  // Read here, closed before anything is decoded, unless a batch read it already.
  if (plan == nullptr || !plan->HasRead()) {
    // own is declared outside this block because plan points to it until Load returns.
    own.Read(path);
    plan = &own;
  }
  return plan->Load(path, item, why, budget != nullptr ? *budget : fallback);
}

}  // namespace glyph
