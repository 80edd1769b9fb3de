#pragma once
// The header and colour table of a device-independent bitmap, kept apart for editing and
// packed into one contiguous block when the platform or a file needs them together.
#include <cstdint>
#include <span>
#include <vector>

#include "formats/images/bitmap_info_header.h"

namespace glyph {

class DibHeader {
 public:
  // Fresh: biSize 40, every other field 0, no palette, no packed block.
  DibHeader() = default;
  // A copy has its own palette with the same entries, and no packed block.
  DibHeader(const DibHeader& other);
  DibHeader& operator=(const DibHeader& other);
  DibHeader(DibHeader&&) noexcept = default;
  DibHeader& operator=(DibHeader&&) noexcept = default;
  ~DibHeader() = default;

  BitmapInfoHeader header;

  // n taken as unsigned above 256 (negative n too) changes nothing. Otherwise the palette
  // is replaced by n entries of unset contents, and paletteCount and biClrUsed become n.
  void SetPaletteSize(int32_t n);

  int32_t paletteCount() const { return paletteCount_; }
  std::span<RgbQuad> palette() { return palette_; }
  std::span<const RgbQuad> palette() const { return palette_; }

  // 40 + 4 * paletteCount(): the length of every block that Pack makes.
  uint32_t PackedSize() const;

  // A new block of the header followed by the palette, kept until Unpack or ReleasePacked.
  // An empty span when the memory cannot be had.
  std::span<uint8_t> Pack();
  // Copies header and palette back out of the block and releases it. paletteCount() does
  // not change, even when the platform rewrote biClrUsed in the block.
  void Unpack();
  // Releases the block without copying anything back.
  void ReleasePacked();
  // The block that Pack made, or an empty span.
  std::span<const uint8_t> packed() const { return packed_; }

 private:
  std::vector<RgbQuad> palette_;
  std::vector<uint8_t> packed_;  // empty when none (a block is never shorter than 40 bytes)
  int32_t paletteCount_ = 0;
};

// One DibHeader per image of a multi-image icon file, sized once before the write.
class DibHeaderList {
 public:
  // Replaces the contents by count fresh headers.
  void SetSize(int32_t count);
  int32_t Count() const { return static_cast<int32_t>(headers_.size()); }
  DibHeader& At(int32_t index) { return headers_[static_cast<size_t>(index)]; }
  const DibHeader& At(int32_t index) const { return headers_[static_cast<size_t>(index)]; }

 private:
  std::vector<DibHeader> headers_;
};

}  // namespace glyph
