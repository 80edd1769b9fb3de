/*
 * Holds a bitmap's header and colour table as separate values and turns them into one block and
 * back. Pack builds the block, the caller may have it rewritten, and Unpack reads it into the same
 * fields and drops it. PackedSize counts by paletteCount_ while Pack writes by palette_, so the
 * two must agree.
 */
#include "model/dib_header.h"

#include <new>

#include "formats/bytes/byte_reader.h"

namespace glyph {
namespace {
constexpr uint32_t kMaxPaletteEntries = 256;
}  // namespace

DibHeader::DibHeader(const DibHeader& other)
    : header(other.header), palette_(other.palette_), paletteCount_(other.paletteCount_) {}

DibHeader& DibHeader::operator=(const DibHeader& other) {
  if (this != &other) {
    header = other.header;
    palette_ = other.palette_;
    paletteCount_ = other.paletteCount_;
    // The old block was packed from the values just replaced.
    packed_.clear();
    packed_.shrink_to_fit();
  }
  return *this;
}

void DibHeader::SetPaletteSize(int32_t n) {
  // The cast makes a negative n huge, -1 becoming 4294967295, so one comparison refuses both ends.
  if (static_cast<uint32_t>(n) > kMaxPaletteEntries) return;
  // The old entries are not kept: the platform fills the new table.
  std::vector<RgbQuad>(static_cast<size_t>(n)).swap(palette_);
  paletteCount_ = n;
  header.biClrUsed = static_cast<uint32_t>(n);
}

uint32_t DibHeader::PackedSize() const {
  return kBitmapInfoHeaderSize + 4u * static_cast<uint32_t>(paletteCount_);
}

std::span<uint8_t> DibHeader::Pack() {
  try {
    std::vector<uint8_t> block(PackedSize());
    storeBitmapInfoHeader(header, block.data());
    uint8_t* out = block.data() + kBitmapInfoHeaderSize;
    for (const RgbQuad& entry : palette_) {
      out[0] = entry.blue;
      out[1] = entry.green;
      out[2] = entry.red;
      out[3] = entry.reserved;
      out += 4;
    }
    packed_ = std::move(block);
  } catch (const std::bad_alloc&) {
    // The earlier block goes too, so the caller gets an empty span and not outdated bytes.
    packed_.clear();
  }
  return packed_;
}

void DibHeader::Unpack() {
  // Covers a missing block and one packed before SetPaletteSize enlarged the palette; header and
  // palette then stay as they are.
  if (packed_.size() < PackedSize()) {
    ReleasePacked();
    return;
  }
  ByteReader reader(ByteView(packed_.data(), packed_.size()));
  if (auto parsed = parseBitmapInfoHeader(reader)) header = *parsed;
  for (RgbQuad& entry : palette_) {
    auto bytes = reader.bytes(4);
    if (!bytes) break;
    entry = RgbQuad{bytes->data()[0], bytes->data()[1], bytes->data()[2], bytes->data()[3]};
  }
  ReleasePacked();
}

// Swapping with an empty vector gives the memory back, where clear alone would keep the capacity.
void DibHeader::ReleasePacked() { std::vector<uint8_t>().swap(packed_); }

void DibHeaderList::SetSize(int32_t count) {
  // Without the clear, resize would keep the headers already there instead of making fresh ones.
  headers_.clear();
  if (count > 0) headers_.resize(static_cast<size_t>(count));
}

}  // namespace glyph
