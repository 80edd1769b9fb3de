#pragma once
// .bmp and .dib files into an ImageItem. A file that cannot be opened raises FileOpenError.
#include <cstdint>
#include <optional>
#include <string>

#include "base/pixel_memory.h"
#include "formats/images/dib.h"
#include "model/image_item.h"
#include "sources/load_budget.h"

namespace glyph {

// Fills item and returns true when a bitmap handle was made; the caller appends item only then.
// why, when given, receives the reason when false is returned. The decoded pixels are
// counted against budget, or against a default one of its own when none is given. When
// ahead holds the file read (and perhaps decoded) ahead, its bytes and picture are used.
class BitmapFileAhead;
bool ReadBitmapFile(const std::string& path, ImageItem& item, std::string* why = nullptr,
                    LoadBudget* budget = nullptr, BitmapFileAhead* ahead = nullptr);

// A bitmap file of a batch, read and decoded ahead of ReadBitmapFile, on another thread.
// Only a shortcut: ReadBitmapFile still checks, charges and reports the bitmap itself.
class BitmapFileAhead {
 public:
  // Reads the file as ReadBitmapFile would. Throws FileOpenError as it does.
  void Read(const std::string& path);
  // Takes the picture's decoded bytes from room when it would be decoded and they fit.
  // False when they do not fit.
  bool Plan(uint64_t& room);
  // Decodes the picture when Plan took room for it.
  void Decode();
  // Drops what was planned and decoded; the bytes read stay for ReadBitmapFile.
  void Forget() {
    planned_ = false;
    decoded_.reset();
  }

 private:
  friend bool ReadBitmapFile(const std::string&, ImageItem&, std::string*, LoadBudget*, BitmapFileAhead*);
  bool read_ = false;
  uint64_t fileSize_ = 0;
  std::optional<FileBytes> bytes_;  // none: memory was short
  bool planned_ = false;
  std::optional<Result<Dib>> decoded_;
};

}  // namespace glyph
