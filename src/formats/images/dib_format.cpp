/*
 * Turns the bytes of a bitmap header into one DibFormat, then decides whether that format can be
 * decoded. parseDibFormat fails just where it cannot read on, at an unknown header size or data
 * that ends too soon; odd values pass through it as stored. checkHeader judges those values
 * afterwards, and has to succeed before its stride and pixelBytes are used to allocate. In
 * between, maskBytesAfterHeader and announcedPaletteEntries tell a caller what lies ahead of the
 * pixels.
 */
#include "formats/images/dib_format.h"

#include <string>

#include "formats/bytes/byte_reader.h"
#include "formats/bytes/checked_math.h"
#include "formats/bytes/limits.h"
#include "formats/images/bit_field_masks.h"
#include "formats/images/dib_compression.h"

namespace glyph {
namespace {

// Sizes that the 40-byte header family uses; every other size from 16 to 64 is an OS/2 2.x
// header, whose compression numbers 3 and 4 mean Huffman 1D and RLE24, not bit fields.
bool isWindowsInfoHeader(uint32_t size) { return size == 40 || size == 52 || size == 56; }
bool isOs2InfoHeader(uint32_t size) { return size >= 16 && size <= 64 && !isWindowsInfoHeader(size); }

bool isBitFields(uint32_t compression) {
  return compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS;
}

Error headerError(ErrorCode code, const std::string& what) { return Error{code, "bitmap header: " + what}; }

// A field of an OS/2 2.x header that is shorter than 40 bytes reads as 0.
uint32_t optionalU32(ByteView header, uint32_t offset) {
  // A 16-byte header ends before offset 16, so its compression reads as 0, which is BI_RGB.
  return header.contains(offset, 4) ? loadU32le(header.data() + offset) : 0;
}

Status readMasks(ByteView data, DibFormat& format) {
  // The masks continue the header at offset 40: red, green, blue, then alpha for the
  // alpha form. Headers of 52 bytes and more hold them; a 40-byte header is followed by them.
  const uint32_t maskEnd = (format.compression == BI_ALPHABITFIELDS || format.headerSize >= 56) ? 56 : 52;
  // A 40-byte header gets 12 here, or 16 in the alpha form; a 52-byte header in the alpha form
  // gets 4, as it holds three masks already. From 56 bytes up the field stays 0.
  if (format.headerSize < maskEnd) format.maskBytesAfterHeader = maskEnd - format.headerSize;
  auto masks = readBitFieldMasks(data, 40, maskEnd == 56);
  if (!masks) return masks.error();
  format.masks = *masks;
  return Ok();
}

// 0x7C00 has the lowest bit 0x400 and sums to 0x8000, a single bit, so it is a run; 0x5000 sums to
// 0x6000, two bits, and is not. The 64-bit sum keeps the carry of a mask that reaches bit 31.
bool isContiguous(uint32_t mask) {
  if (mask == 0) return true;
  const uint32_t low = mask & (~mask + 1);  // lowest set bit
  const uint64_t sum = static_cast<uint64_t>(mask) + low;
  return (sum & (sum - 1)) == 0;  // mask + lowest bit is a power of two
}

Status checkMasks(const DibFormat& format) {
  const ChannelMasks& m = format.masks;
  const uint32_t all[] = {m.red, m.green, m.blue, m.alpha};
  const uint64_t depthBits = format.bitCount == 32 ? 0xFFFFFFFFull : (1ull << format.bitCount) - 1;
  uint32_t seen = 0;
  for (uint32_t mask : all) {
    // A mask of 0, an absent channel, passes all three tests. At 16 bits depthBits is 0xFFFF, so a
    // mask with bit 16 set fails the second; seen gathers the earlier masks, so the third catches
    // channels that share a bit.
    if (!isContiguous(mask) || (mask & ~depthBits) != 0 || (mask & seen) != 0) {
      return headerError(ErrorCode::Malformed,
                         "bit-field masks are not disjoint runs of bits "
                         "inside the pixel");
    }
    seen |= mask;
  }
  return Ok();
}

Status checkDepthAndCompression(const DibFormat& f) {
  const uint16_t bits = f.bitCount;
  // Tested first because 3 would otherwise reach the BI_BITFIELDS case below, with masks that
  // parseDibFormat does not read for these headers.
  if (isOs2InfoHeader(f.headerSize) && (f.compression == 3 || f.compression == 4)) {
    return headerError(ErrorCode::Unsupported, "OS/2 Huffman and RLE24 compression are not read");
  }
  // Ahead of the depth test, since such a header may give a bit count of 0 and would then be
  // reported as Malformed instead of Unsupported.
  if (f.compression == BI_JPEG || f.compression == BI_PNG) {
    return headerError(ErrorCode::Unsupported, "JPEG and PNG compressed bitmaps are not read");
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    return headerError(ErrorCode::Malformed,
                       "bit count " + std::to_string(bits) + " is not 1, 4, 8, 16, 24 or 32");
  }
  switch (f.compression) {
    case BI_RGB:
      return Ok();
    case BI_RLE8:
    case BI_RLE4: {
      const uint16_t want = f.compression == BI_RLE8 ? 8 : 4;
      if (bits != want) {
        return headerError(ErrorCode::Malformed,
                           "RLE" + std::to_string(want) + " with bit count " + std::to_string(bits));
      }
      if (f.topDown) return headerError(ErrorCode::Malformed, "RLE rows cannot be top-down");
      return Ok();
    }
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
      if (bits != 16 && bits != 32) {
        return headerError(ErrorCode::Malformed, "bit fields with bit count " + std::to_string(bits));
      }
      return checkMasks(f);
    default:
      return headerError(ErrorCode::Unsupported, "unknown compression " + std::to_string(f.compression));
  }
}

}  // namespace

Result<DibFormat> parseDibFormat(ByteView data) {
  ByteReader reader(data);
  auto size = reader.u32le();
  if (!size) return headerError(ErrorCode::Truncated, "no header size");
  DibFormat f;
  f.headerSize = *size;
  const bool known = f.headerSize == kCoreHeaderSize || (f.headerSize >= 16 && f.headerSize <= 64) ||
                     f.headerSize == kV4HeaderSize || f.headerSize == kV5HeaderSize;
  if (!known) {
    return headerError(ErrorCode::Unsupported,
                       "header size " + std::to_string(f.headerSize) + " is not a known one");
  }
  auto header = data.subview(0, f.headerSize, "bitmap header");
  if (!header) return Error{ErrorCode::Truncated, header.error().message};
  const uint8_t* p = header->data();

  // The core header has no compression, colour count or signed height, so those fields keep their
  // defaults: BI_RGB, 0 and bottom-up.
  if (f.headerSize == kCoreHeaderSize) {
    f.width = loadU16le(p + 4);
    f.height = loadU16le(p + 6);
    f.planes = loadU16le(p + 8);
    f.bitCount = loadU16le(p + 10);
    f.paletteEntrySize = 3;
    return f;
  }

  // The sizes left here start at 16, which just covers the bit count at offsets 14 and 15. Fields
  // up to there are loaded unchecked; later ones go through optionalU32.
  f.width = static_cast<int32_t>(loadU32le(p + 4));
  const int32_t storedHeight = static_cast<int32_t>(loadU32le(p + 8));
  f.topDown = storedHeight < 0;
  // The magnitude in unsigned arithmetic, so that INT32_MIN does not overflow.
  f.height = f.topDown ? 0u - static_cast<uint32_t>(storedHeight) : static_cast<uint32_t>(storedHeight);
  f.planes = loadU16le(p + 12);
  f.bitCount = loadU16le(p + 14);
  f.compression = optionalU32(*header, 16);
  f.sizeImage = optionalU32(*header, 20);
  f.colorsUsed = optionalU32(*header, 32);
  if (isBitFields(f.compression) && !isOs2InfoHeader(f.headerSize)) {
    if (auto s = readMasks(data, f); !s) return s.error();
  }
  return f;
}

// At 4 bits a stored 300 gives 16 and a stored 10 gives 10. Above 8 bits the stored count is not
// capped, and the 64-bit result lets a caller multiply it by paletteEntrySize without wrapping.
uint64_t announcedPaletteEntries(const DibFormat& f) {
  if (f.bitCount > 8) return f.colorsUsed;
  const uint64_t full = 1ull << f.bitCount;
  if (f.headerSize == kCoreHeaderSize || f.colorsUsed == 0) return full;
  return f.colorsUsed < full ? f.colorsUsed : full;
}

bool isRle(const DibFormat& f) { return f.compression == BI_RLE8 || f.compression == BI_RLE4; }

Result<DibPlan> checkHeader(const DibFormat& f, uint64_t pixelDataBytes) {
  if (f.width <= 0 || f.height == 0) {
    return headerError(ErrorCode::Malformed, "size " + std::to_string(f.width) + " x " +
                                                 std::to_string(f.height) + " is empty or negative");
  }
  if (static_cast<uint32_t>(f.width) > limits::kMaxImageSide || f.height > limits::kMaxImageSide) {
    return headerError(ErrorCode::OverLimit, "size " + std::to_string(f.width) + " x " +
                                                 std::to_string(f.height) + " exceeds " +
                                                 std::to_string(limits::kMaxImageSide) + " pixels per side");
  }
  if (f.planes > 1)
    return headerError(ErrorCode::Malformed, "planes " + std::to_string(f.planes) + " is not 1");
  if (auto s = checkDepthAndCompression(f); !s) return s.error();

  // A row of 5 pixels at 24 bits is 15 bytes, padded to a stride of 16, and 3 such rows make 48. A
  // failure in either step leaves total empty and ends as OverLimit.
  auto stride = checkedStride(f.bitCount, static_cast<uint64_t>(f.width));
  auto total = stride ? checkedMul<uint64_t>(*stride, f.height) : std::nullopt;
  if (!total || *total > limits::kMaxColourBytes) {
    return headerError(ErrorCode::OverLimit,
                       "pixel buffer exceeds " + std::to_string(limits::kMaxColourBytes) + " bytes");
  }
  // RLE data may be shorter than the rows it expands to, and expandRle keeps what a cut-off stream
  // gave, so its length is no test here.
  if (!isRle(f) && *total > pixelDataBytes) {
    return headerError(ErrorCode::Truncated, "pixels need " + std::to_string(*total) + " bytes, data has " +
                                                 std::to_string(pixelDataBytes));
  }
  return DibPlan{static_cast<uint32_t>(*stride), *total};
}

}  // namespace glyph
