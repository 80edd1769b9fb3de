#include "sources/bitmap_header_fields.h"

#include "formats/bytes/byte_reader.h"

namespace glyph {
namespace {

constexpr uint32_t kCoreHeaderSize = 12;     // OS/2 1.x: 16-bit sizes
constexpr uint32_t kMinInfoHeaderSize = 16;  // every later header: 32-bit sizes first
constexpr uint32_t kColorsUsedOffset = 32;

}  // namespace

std::optional<BitmapHeaderFields> ReadBitmapHeaderFields(ByteView header) {
  ByteReader reader(header);
  const Result<uint32_t> size = reader.u32le();
  if (!size) return std::nullopt;

  BitmapHeaderFields fields;
  if (*size == kCoreHeaderSize) {
    auto width = reader.u16le();
    auto height = reader.u16le();
    auto planes = reader.u16le();
    auto bitCount = reader.u16le();
    if (!width || !height || !planes || !bitCount) return std::nullopt;
    return BitmapHeaderFields{*width, *height, *planes, *bitCount, 0};
  }
  if (*size < kMinInfoHeaderSize) return std::nullopt;
  auto width = reader.i32le();
  auto height = reader.i32le();
  auto planes = reader.u16le();
  auto bitCount = reader.u16le();
  if (!width || !height || !planes || !bitCount) return std::nullopt;
  fields.width = static_cast<uint16_t>(static_cast<uint32_t>(*width));
  // Negated as an unsigned number, so that the most negative height cannot overflow.
  const uint32_t magnitude = *height < 0 ? 0u - static_cast<uint32_t>(*height)
                                         : static_cast<uint32_t>(*height);
  fields.height = static_cast<uint16_t>(magnitude);
  fields.planes = *planes;
  fields.bitCount = *bitCount;
  // Headers of 16 to 35 bytes carry no colours-used field.
  if (*size >= kColorsUsedOffset + 4) {
    ByteReader colors(header, kColorsUsedOffset);
    auto used = colors.i32le();
    if (!used) return std::nullopt;
    fields.colorsUsed = *used;
  }
  return fields;
}

}  // namespace glyph
