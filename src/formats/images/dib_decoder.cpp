#include "formats/images/dib_decoder.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "formats/bytes/byte_reader.h"
#include "formats/bytes/checked_math.h"
#include "formats/images/dib_channels.h"
#include "formats/images/dib_format.h"
#include "formats/images/dib_rle.h"
#include "formats/images/dib_compression.h"

namespace glyph {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint16_t kFileSignature = 0x4D42;  // "BM"

Result<std::vector<RgbQuad>> readPalette(ByteView data, uint64_t offset, uint64_t entries,
                                         uint32_t entrySize) {
  auto bytes = checkedMul<uint64_t>(entries, entrySize);
  auto block = data.subview(offset, bytes.value_or(UINT64_MAX), "palette");
  if (!block) return Error{ErrorCode::Truncated, block.error().message};
  std::vector<RgbQuad> palette(static_cast<size_t>(entries));
  // The reserved byte of 4-byte entries carries nothing; it is kept 0.
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = loadRgbQuad(block->data() + i * entrySize, false);
  return palette;
}

// Copies the rows into bottom-up order and clears the padding behind each row's pixels, so
// that every byte of the uninitialised buffer is written once.
void copyRows(ByteView pixels, const DibFormat& format, Dib& dib) {
  const size_t stride = dib.stride();
  const size_t used = (static_cast<size_t>(dib.width) * dib.bitCount + 7) / 8;
  for (size_t row = 0; row < static_cast<size_t>(dib.height); ++row) {
    const size_t target = format.topDown ? static_cast<size_t>(dib.height) - 1 - row : row;
    const ByteView source = pixels.clamp(row * stride, used);  // checkHeader ensured the rows exist
    uint8_t* out = dib.bits.data() + target * stride;
    std::memcpy(out, source.data(), source.size());
    std::memset(out + source.size(), 0, stride - source.size());
  }
}

// The pixels, once checkHeader has passed. palette holds the entries that are kept (depths
// up to 8), pixels everything from the first pixel byte to the end.
Dib decodeBody(const DibFormat& format, const DibPlan& plan, std::vector<RgbQuad> palette, ByteView pixels) {
  Dib dib;
  dib.width = format.width;
  dib.height = static_cast<int32_t>(format.height);
  dib.bitCount = format.bitCount;
  if (format.bitCount <= 8) dib.palette = std::move(palette);
  if (isRle(format)) {
    // Zeros first: what the stream never reaches is index 0.
    dib.bits.assign(static_cast<size_t>(plan.pixelBytes), 0);
    // biSizeImage bounds the stream when it is set; a stream cut short keeps what it holds.
    const uint64_t length = format.sizeImage != 0 ? format.sizeImage : pixels.size();
    const RleTarget target{static_cast<uint32_t>(dib.width), static_cast<uint32_t>(dib.height), plan.stride,
                           dib.bits};
    (void)expandRle(pixels.clamp(0, length), format.bitCount, target);
  } else {
    dib.bits.resize(static_cast<size_t>(plan.pixelBytes));
    copyRows(pixels, format, dib);
  }
  settleChannels(dib, format.masks);
  return dib;
}

// The pixel buffer the header plans and the largest palette it may keep.
uint64_t plannedBytes(ByteView packed) {
  auto format = parseDibFormat(packed);
  if (!format) return 0;
  auto plan = checkHeader(*format, UINT64_MAX);  // the data check comes with the decode
  if (!plan) return 0;
  const uint64_t palette = format->bitCount <= 8 ? announcedPaletteEntries(*format) : 0;
  return plan->pixelBytes + palette * sizeof(RgbQuad);
}

}  // namespace

uint64_t decodedBytes(const Dib& dib) { return dib.bits.size() + dib.palette.size() * sizeof(RgbQuad); }

uint64_t packedDibDecodedBytes(ByteView data) { return plannedBytes(data); }

uint64_t bitmapFileDecodedBytes(ByteView data) {
  return data.size() < kFileHeaderSize ? 0 : plannedBytes(data.clamp(kFileHeaderSize, data.size()));
}

Result<Dib> decodePackedDib(ByteView data) {
  auto format = parseDibFormat(data);
  if (!format) return format.error();
  const uint64_t paletteOffset = uint64_t{format->headerSize} + format->maskBytesAfterHeader;
  const uint64_t entries = announcedPaletteEntries(*format);
  auto paletteBytes = checkedMul<uint64_t>(entries, format->paletteEntrySize);
  auto pixelOffset = paletteBytes ? checkedAdd(paletteOffset, *paletteBytes) : std::nullopt;
  const bool tableFits = pixelOffset && *pixelOffset <= data.size();
  // The header's own faults are reported before a misplaced table or pixel offset.
  const ByteView pixels = tableFits ? data.clamp(*pixelOffset, data.size()) : ByteView();
  auto plan = checkHeader(*format, tableFits ? pixels.size() : UINT64_MAX);
  if (!plan) return plan.error();
  if (!tableFits) {
    return Error{ErrorCode::Truncated, "packed bitmap: colour table of " + std::to_string(entries) +
                                           " entries at " + hexOffset(paletteOffset) +
                                           " runs past end of data"};
  }
  std::vector<RgbQuad> palette;
  if (format->bitCount <= 8) {
    auto read = readPalette(data, paletteOffset, entries, format->paletteEntrySize);
    if (!read) return read.error();
    palette = std::move(*read);
  }
  return decodeBody(*format, *plan, std::move(palette), pixels);
}

Result<Dib> decodeBitmapFile(ByteView data) {
  ByteReader reader(data);
  auto signature = reader.u16le();
  if (!signature || data.size() < kFileHeaderSize) {
    return Error{ErrorCode::Truncated,
                 "bitmap file header: file holds " + std::to_string(data.size()) + " bytes"};
  }
  if (*signature != kFileSignature) return Error{ErrorCode::Malformed, "bitmap file header: no BM signature"};
  (void)reader.seek(10);
  const uint32_t offBits = *reader.u32le();

  auto format = parseDibFormat(data.clamp(kFileHeaderSize, data.size()));
  if (!format) return format.error();
  const uint64_t paletteOffset = uint64_t{kFileHeaderSize} + format->headerSize +
                                 format->maskBytesAfterHeader;
  const bool offsetFits = offBits >= paletteOffset && offBits <= data.size();
  const ByteView pixels = offsetFits ? data.clamp(offBits, data.size()) : ByteView();
  auto plan = checkHeader(*format, offsetFits ? pixels.size() : UINT64_MAX);
  if (!plan) return plan.error();
  if (!offsetFits) {
    return Error{ErrorCode::OutOfRange, "bitmap file header: pixel offset " + hexOffset(offBits) +
                                            " lies inside the header or past end of file"};
  }
  std::vector<RgbQuad> palette;
  if (format->bitCount <= 8) {
    const uint64_t room = (offBits - paletteOffset) / format->paletteEntrySize;
    auto read = readPalette(data, paletteOffset, std::min(announcedPaletteEntries(*format), room),
                            format->paletteEntrySize);
    if (!read) return read.error();
    palette = std::move(*read);
  }
  return decodeBody(*format, *plan, std::move(palette), pixels);
}

}  // namespace glyph
