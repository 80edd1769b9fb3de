/*
 * Turns one PNG file into a bitmap item in two stages: Read keeps the file's bytes and works out
 * the decoded size from the header, and Load charges that size to the budget, decodes and makes
 * the handle. Between them, PickAhead and DecodeAhead may decode the picture early, and Load then
 * takes that result instead of decoding again. The stages share fileSize_, bytes_ and cost_, where
 * a cost of 0 means there is nothing to decode.
 */
#include "sources/png_file_reader.h"

#include <utility>

#include "formats/bytes/checked_alloc.h"
#include "formats/bytes/limits.h"
#include "formats/images/icon_image_decoder.h"
#include "formats/images/png_decoder.h"
#include "win32/files/read_only_file.h"
#include "win32/images/image_handles.h"

namespace glyph {
namespace {

void Tell(std::string* why, const std::string& reason) {
  if (why != nullptr) *why = reason;
}

// The PNG's colour bitmap alone: a bitmap keeps its alpha in its fourth byte and needs no mask.
Result<Dib> DecodeAsBitmap(ByteView file) {
  Result<IconImage> icon = decodePng(file);
  if (!icon) return icon.error();
  if (!icon->color) return Error{ErrorCode::Malformed, "the PNG image gave no colour picture"};
  return std::move(*icon->color);
}

}  // namespace

void PngFilePlan::Read(const std::string& path) {
  ReadOnlyFile file(path);
  fileSize_ = file.Size();
  read_ = true;
  ahead_.Clear();
  bytes_.reset();
  cost_ = 0;
  // Leaves bytes_ empty but fileSize_ set, which is how Load tells a file over the limit from a
  // failed allocation.
  if (fileSize_ > limits::kMaxBufferBytes) return;
  bytes_ = tryAllocateBytes<FileBytes>(static_cast<size_t>(fileSize_));
  if (!bytes_) return;
  bytes_->resize(file.Read(*bytes_));  // shorter when the file shrank meanwhile
  const ByteView data(bytes_->data(), bytes_->size());
  // The header's size and depth, checked against the limits, before anything is decoded.
  if (isPngData(data)) cost_ = iconImageDecodedBytes(data);
}

bool PngFilePlan::PickAhead(uint64_t& room) {
  ahead_.Clear();
  if (cost_ == 0) return true;
  // A picture fits whole or not at all: with cost_ 4096 and room 4000, room stays untouched and
  // Load decodes the picture itself.
  if (cost_ > room) return false;
  room -= cost_;
  ahead_.Pick(0, cost_);
  return true;
}

void PngFilePlan::DecodeAhead() {
  // A cost other than 0 also means that bytes_ holds a value, so the dereference below relies on
  // this check.
  if (cost_ == 0) return;
  const ByteView file(bytes_->data(), bytes_->size());
  ahead_.DecodeAll([file](size_t) { return DecodeAsBitmap(file); });
}

bool PngFilePlan::Load(const std::string& path, ImageItem& item, std::string* why, LoadBudget& budget) {
  if (!read_) Read(path);
  if (fileSize_ > limits::kMaxBufferBytes) {
    budget.NotePictureFailed({ErrorCode::OverLimit, "the PNG image: larger than the 256 MiB limit"});
    Tell(why, "larger than the 256 MiB limit");
    return false;
  }
  if (!bytes_) {
    Tell(why, outOfMemoryFor(fileSize_).message);
    return false;
  }
  const ByteView file(bytes_->data(), bytes_->size());
  if (!isPngData(file)) {
    Tell(why, "not a PNG image (no PNG signature)");
    return false;
  }
  if (cost_ == 0) {
    // The header is refused: decoding says why.
    const Result<Dib> refused = DecodeAsBitmap(file);
    const std::string reason = refused ? "the PNG header is refused" : refused.error().message;
    budget.NotePictureFailed({ErrorCode::Malformed, "the PNG image: " + reason});
    Tell(why, reason);
    return false;
  }
  // Charged before decoding, so a picture over the budget is never decoded here; each failure
  // after this point must return the same amount.
  if (!budget.TakePixels(cost_)) {
    Tell(why, "its " + std::to_string(cost_) + " bytes of pixels would pass the limit for one open");
    return false;
  }
  // Empty when nothing was decoded ahead. A failure met ahead is also taken here, so it is
  // reported below like one met now.
  std::optional<Result<Dib>> ahead = ahead_.Take(0);
  Result<Dib> decoded = ahead ? std::move(*ahead) : DecodeAsBitmap(file);
  if (!decoded) {
    budget.ReturnPixels(cost_);
    if (decoded.error().code == ErrorCode::OutOfMemory) {
      budget.NoteOutOfMemory("the PNG image");
    } else {
      budget.NotePictureFailed({decoded.error().code, "the PNG image: " + decoded.error().message});
    }
    Tell(why, decoded.error().message);
    return false;
  }
  item.SetSourcePath(path);
  item.kind = ImageKind::Bitmap;
  item.width = static_cast<uint16_t>(decoded->width);
  item.height = static_cast<uint16_t>(decoded->height);
  item.planes = 1;
  item.bitCount = decoded->bitCount;
  item.groupIndex = -1;
  item.handle = CreateBitmapHandle(std::move(*decoded));
  if (item.handle == 0) {
    // The item's other fields are already filled by now, so only the return value tells the caller
    // that it has no picture.
    budget.ReturnPixels(cost_);
    Tell(why, "no bitmap could be made of the PNG image");
    return false;
  }
  return true;
}

bool ReadPngFile(const std::string& path, ImageItem& item, std::string* why, LoadBudget* budget,
                 PngFilePlan* plan) {
  LoadBudget fallback;
  PngFilePlan own;
  // A plan that has not read its file is passed over and stays unread; the local one does the
  // work.
  if (plan == nullptr || !plan->HasRead()) {
    own.Read(path);
    plan = &own;
  }
  return plan->Load(path, item, why, budget != nullptr ? *budget : fallback);
}

}  // namespace glyph
