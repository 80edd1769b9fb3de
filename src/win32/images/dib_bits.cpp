// GetDIBits: the pixels of a bitmap handle, read back in a depth that the caller chooses.
//
// What it writes into the caller's header:
//  - query form (no pixel buffer): biWidth, biHeight (positive: rows bottom-up), biPlanes 1,
//    the bitmap's own biBitCount, biCompression BI_RGB, biSizeImage = stride * height and
//    biClrUsed 0; nothing else, and no colour table.
//  - fetch form: biWidth, biHeight, biPlanes 1, biCompression BI_RGB, biSizeImage for the
//    whole picture at the fetched depth, and biClrUsed 2^d for depths up to 8 (the colour
//    table that the pixels index) or 0 above 8, where no table follows. The colour table
//    (2^d entries, or as many as the block has room for) sits right behind the header;
//    entries the picture does not need are 0.
// The block's biSize must be at least 40 and the colour table lies at biSize.
#include <algorithm>
#include <cstring>

#include "formats/bytes/checked_math.h"
#include "formats/images/dib_convert.h"
#include "win32/images/image_handles.h"

namespace glyph {
namespace {

Result<BitmapInfoHeader> readHeader(std::span<uint8_t> info) {
  ByteReader reader(ByteView(info.data(), info.size()));
  auto header = parseBitmapInfoHeader(reader);
  if (!header) return header.error();
  if (header->biSize < kBitmapInfoHeaderSize || header->biSize > info.size()) {
    return Error{ErrorCode::Malformed, "bitmap info header: size " + std::to_string(header->biSize)};
  }
  return header;
}

void writeColourTable(const std::vector<RgbQuad>& palette, uint16_t depth, std::span<uint8_t> info,
                      uint32_t offset) {
  const size_t room = (info.size() - offset) / 4;
  const size_t entries = std::min<size_t>(size_t{1} << depth, room);
  uint8_t* out = info.data() + offset;
  for (size_t i = 0; i < entries; ++i, out += 4) {
    const RgbQuad c = i < palette.size() ? palette[i] : RgbQuad{};
    out[0] = c.blue;
    out[1] = c.green;
    out[2] = c.red;
    out[3] = c.reserved;
  }
}

}  // namespace

int GetDIBits(HDC dc, HBITMAP bitmap, uint32_t startLine, uint32_t lines, std::span<uint8_t> bits,
              std::span<uint8_t> info, uint32_t usage) {
  if (dc == 0 || usage != DIB_RGB_COLORS) return 0;
  const Dib* dib = FindBitmap(bitmap);
  if (dib == nullptr || !isWellFormed(*dib)) return 0;
  auto parsed = readHeader(info);
  if (!parsed) return 0;
  BitmapInfoHeader header = *parsed;
  const auto height = static_cast<uint32_t>(dib->height);

  header.biWidth = dib->width;
  header.biHeight = dib->height;
  header.biPlanes = 1;
  header.biCompression = BI_RGB;

  if (bits.empty()) {
    header.biBitCount = dib->bitCount;
    header.biSizeImage = static_cast<uint32_t>(static_cast<uint64_t>(dib->stride()) * height);
    header.biClrUsed = 0;
    storeBitmapInfoHeader(header, info.data());
    return static_cast<int>(height);
  }

  const uint16_t depth = parsed->biBitCount;
  if (!isSupportedDepth(depth) || parsed->biCompression != BI_RGB) return 0;
  if (startLine >= height) return 0;
  const uint32_t count = std::min(lines, height - startLine);
  if (count == 0) return 0;
  const uint64_t stride = *checkedStride(depth, static_cast<uint64_t>(dib->width));
  const uint64_t imageBytes = stride * height;  // at most 65536 * 16384 bytes: fits 32 bits
  if (stride * count > bits.size()) return 0;   // never write past the caller's buffer

  DepthConverter converter(*dib, depth);
  for (uint32_t i = 0; i < count; ++i) {
    converter.convertRow(startLine + i, bits.data() + stride * i);
  }

  header.biBitCount = depth;
  header.biSizeImage = static_cast<uint32_t>(imageBytes);
  header.biClrUsed = depth <= 8 ? (1u << depth) : 0;
  storeBitmapInfoHeader(header, info.data());
  if (depth <= 8) writeColourTable(converter.palette(), depth, info, parsed->biSize);
  return static_cast<int>(count);
}

}  // namespace glyph
