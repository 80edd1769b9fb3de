#pragma once
// .bmp and .dib files into an ImageItem. A file that cannot be opened raises FileOpenError.
#include <cstdint>
#include <optional>
#include <string>

#include "base/pixel_memory.h"
#include "formats/bytes/result.h"
#include "formats/images/dib.h"
#include "model/image_item.h"
#include "sources/bitmap_header_fields.h"
#include "sources/decoded_ahead.h"
#include "sources/load_budget.h"
#include "sources/picture_plan.h"

namespace glyph {

// The one bitmap of a bitmap file, planned: the file read once, its headers checked and
// what its pixels will hold decoded (an RLE stream's by the pixels it describes).
class BitmapFilePlan final : public PicturePlan {
 public:
  // Reads the file as ReadBitmapFile does: all of it when it is within the buffer limit (no
  // bitmap within the limits needs more), else only its headers. Throws FileOpenError.
  void Read(const std::string& path);
  bool HasRead() const { return read_; }
  bool PickAhead(uint64_t& room) override;
  void DecodeAhead() override;
  void ForgetAhead() override { ahead_.Clear(); }
  // ReadBitmapFile over what Read found: path names the item.
  bool Load(const std::string& path, ImageItem& item, std::string* why, LoadBudget& budget);

 private:
  bool read_ = false;
  uint64_t fileSize_ = 0;
  std::optional<FileBytes> bytes_;                    // none: memory was short
  std::optional<Result<BitmapHeaderFields>> fields_;  // with bytes_: the headers, or why they fail
  uint64_t cost_ = 0;
  bool decodable_ = false;  // the headers are sound and the file within the buffer limit
  DecodedAhead<Dib> ahead_;
};

// Fills item and returns true when a bitmap handle was made; the caller appends item only then.
// why, when given, receives the reason when false is returned. The decoded pixels are
// counted against budget, or against a default one of its own when none is given; a bitmap
// that cannot be made is noted in it. When plan holds the file read (and perhaps decoded)
// ahead, its bytes and picture are used.
bool ReadBitmapFile(const std::string& path, ImageItem& item, std::string* why = nullptr,
                    LoadBudget* budget = nullptr, BitmapFilePlan* plan = nullptr);

}  // namespace glyph
