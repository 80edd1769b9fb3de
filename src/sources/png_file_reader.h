#pragma once
// .png files into a bitmap ImageItem: 32 bits with alpha, at the picture's own size. A file
// that cannot be opened raises FileOpenError.
#include <cstdint>
#include <optional>
#include <string>

#include "base/pixel_memory.h"
#include "formats/bytes/result.h"
#include "formats/images/dib.h"
#include "model/image_item.h"
#include "sources/decoded_ahead.h"
#include "sources/load_budget.h"
#include "sources/picture_plan.h"

namespace glyph {

// The one picture of a PNG file, planned: the file read once and what its pixels will hold
// worked out from its header.
class PngFilePlan final : public PicturePlan {
 public:
  // Reads the whole file when it is within the buffer limit. Throws FileOpenError.
  void Read(const std::string& path);
  bool HasRead() const { return read_; }
  bool PickAhead(uint64_t& room) override;
  void DecodeAhead() override;
  void ForgetAhead() override { ahead_.Clear(); }
  // Makes the bitmap from what Read found; path names the item. False, with why, when no
  // bitmap could be made.
  bool Load(const std::string& path, ImageItem& item, std::string* why, LoadBudget& budget);

 private:
  bool read_ = false;
  uint64_t fileSize_ = 0;
  std::optional<FileBytes> bytes_;  // none: memory was short, or the file passes the limit
  uint64_t cost_ = 0;               // 0: the header is refused
  DecodedAhead<Dib> ahead_;
};

// Fills item and returns true when a bitmap handle was made; the caller appends item only
// then. As ReadBitmapFile, with the same budget and plan rules.
bool ReadPngFile(const std::string& path, ImageItem& item, std::string* why = nullptr,
                 LoadBudget* budget = nullptr, PngFilePlan* plan = nullptr);

}  // namespace glyph
