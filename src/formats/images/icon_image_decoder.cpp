#include "formats/images/icon_image_decoder.h"

#include <algorithm>
#include <cstring>

#include "formats/bytes/byte_reader.h"
#include "formats/bytes/checked_math.h"
#include "formats/bytes/limits.h"
#include "formats/images/alpha_mask.h"
#include "formats/images/bit_field_masks.h"
#include "formats/images/dib_decoder.h"
#include "formats/images/png_decoder.h"
#include "formats/images/dib_compression.h"

namespace glyph {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Where the parts of one header-and-pixels image lie, worked out before anything is copied.
struct IconLayout {
  BitmapInfoHeader header;
  uint32_t width = 0;
  uint32_t height = 0;  // the icon's, half the stored height
  ChannelMasks masks;
  std::vector<RgbQuad> palette;  // left empty above 1 bit when only the size is wanted
  uint64_t paletteEntries = 0;   // the entries kept
  ByteView colour;               // exactly stride * height bytes
  ByteView mask;                 // up to maskStride * height bytes; shorter when the data ends early
  uint32_t maskStride = 0;
};

Error fail(ErrorCode code, const std::string& what) { return Error{code, "icon image: " + what}; }

Status readMasks(ByteView data, const BitmapInfoHeader& header, ChannelMasks& masks) {
  // Bit-field masks lie inside a header of 52 bytes or more, otherwise right behind it; only
  // a header of 56 bytes or more holds an alpha mask (the caller has checked that the
  // header lies inside data).
  const uint64_t at = header.biSize >= 52 ? kBitmapInfoHeaderSize : header.biSize;
  auto read = readBitFieldMasks(data, at, header.biSize >= 56);
  if (!read) return fail(ErrorCode::Truncated, "bit-field masks run past end of data");
  masks = *read;
  if (masks.red == 0 && masks.green == 0 && masks.blue == 0) {
    return fail(ErrorCode::Malformed, "bit-field masks are all 0");
  }
  return Ok();
}

// sizeOnly: the layout is wanted for its sizes alone, so palettes that cannot make a
// monochrome icon (more than 1 bit) are counted, not read.
Result<IconLayout> planLayout(ByteView data, bool sizeOnly = false) {
  ByteReader reader(data);
  auto parsed = parseBitmapInfoHeader(reader);
  if (!parsed) return fail(ErrorCode::Truncated, parsed.error().message);
  IconLayout layout;
  const BitmapInfoHeader& h = layout.header = *parsed;

  if (h.biSize < kBitmapInfoHeaderSize || h.biSize > data.size()) {
    return fail(ErrorCode::Malformed, "header size " + std::to_string(h.biSize));
  }
  if (h.biWidth < 1 || static_cast<uint32_t>(h.biWidth) > limits::kMaxImageSide || h.biHeight < 2 ||
      static_cast<uint32_t>(h.biHeight / 2) > limits::kMaxImageSide) {
    return fail(ErrorCode::OverLimit,
                "size " + std::to_string(h.biWidth) + " x " + std::to_string(h.biHeight) + "/2");
  }
  layout.width = static_cast<uint32_t>(h.biWidth);
  layout.height = static_cast<uint32_t>(h.biHeight / 2);
  const uint16_t bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
    return fail(ErrorCode::Unsupported, "bit count " + std::to_string(bpp));
  }

  uint64_t offset = h.biSize;
  if (h.biCompression == BI_BITFIELDS && (bpp == 16 || bpp == 32)) {
    if (auto s = readMasks(data, h, layout.masks); !s) return s.error();
    if (h.biSize < 52) offset += 12;
  } else if (h.biCompression != BI_RGB) {
    return fail(ErrorCode::Unsupported, "compression " + std::to_string(h.biCompression));
  }

  // The colour table: biClrUsed entries (2^n when 0 at 8 bits or fewer). Above 8 bits such a
  // table is only skipped; up to 8 bits no more than 2^n of its entries can be indexed.
  const uint64_t announced = h.biClrUsed != 0 ? h.biClrUsed : (bpp <= 8 ? (1u << bpp) : 0);
  auto table = data.subview(offset, announced * 4, "colour table");
  if (!table) return fail(ErrorCode::Truncated, table.error().message);
  if (bpp <= 8) {
    const uint64_t kept = std::min<uint64_t>(announced, 1u << bpp);
    layout.paletteEntries = kept;
    const uint64_t read = sizeOnly && bpp > 1 ? 0 : kept;
    layout.palette.reserve(static_cast<size_t>(read));
    for (uint64_t i = 0; i < read; ++i) layout.palette.push_back(loadRgbQuad(table->data() + 4 * i));
  }
  offset += announced * 4;

  const uint64_t stride = *checkedStride(bpp, layout.width);
  const uint64_t colourBytes = stride * layout.height;  // at most 65536 * 16384
  if (colourBytes > limits::kMaxColourBytes) {
    return fail(ErrorCode::OverLimit, std::to_string(colourBytes) + " bytes of colour rows");
  }
  auto colour = data.subview(offset, colourBytes, "colour rows");
  if (!colour) return fail(ErrorCode::Truncated, colour.error().message);
  layout.colour = *colour;
  layout.maskStride = static_cast<uint32_t>(*checkedStride(1, layout.width));
  layout.mask = data.clamp(offset + colourBytes, uint64_t{layout.maskStride} * layout.height);
  return layout;
}

PixelBytes copyBytes(ByteView view) { return PixelBytes(view.data(), view.data() + view.size()); }

bool isBlack(const RgbQuad& c) { return c.red == 0 && c.green == 0 && c.blue == 0; }
bool isWhite(const RgbQuad& c) { return c.red == 255 && c.green == 255 && c.blue == 255; }

bool isMonochrome(const IconLayout& layout) {
  if (layout.header.biBitCount != 1 || layout.palette.size() != 2) return false;
  const RgbQuad& a = layout.palette[0];
  const RgbQuad& b = layout.palette[1];
  return (isBlack(a) && isWhite(b)) || (isWhite(a) && isBlack(b));
}

bool anyAlpha(const Dib& colour) {
  for (size_t i = 3; i < colour.bits.size(); i += 4) {
    if (colour.bits[i] != 0) return true;
  }
  return false;
}

bool anyAlphaInMask(const Dib& colour) {
  const uint32_t alphaMask = colour.masks.alpha;
  for (size_t i = 0; i + 4 <= colour.bits.size(); i += 4) {
    const uint32_t pixel = static_cast<uint32_t>(colour.bits[i]) | (uint32_t{colour.bits[i + 1]} << 8) |
                           (uint32_t{colour.bits[i + 2]} << 16) | (uint32_t{colour.bits[i + 3]} << 24);
    if ((pixel & alphaMask) != 0) return true;
  }
  return false;
}

IconImage monochromeIcon(const IconLayout& layout) {
  // Bottom-up: the XOR rows (the colour rows, 1 = white) first, then the AND rows.
  Dib mask = blankMask(layout.width, layout.height * 2);
  std::memcpy(mask.bits.data(), layout.colour.data(), layout.colour.size());
  if (isWhite(layout.palette[0])) {
    // Index 0 is white here: flip the pixel bits, leaving the row padding alone.
    const uint32_t stride = layout.maskStride;
    for (uint32_t y = 0; y < layout.height; ++y) {
      uint8_t* row = mask.bits.data() + static_cast<size_t>(y) * stride;
      for (uint32_t x = 0; x < layout.width; x += 8) {
        const uint32_t bits = std::min<uint32_t>(8, layout.width - x);
        row[x >> 3] = static_cast<uint8_t>(row[x >> 3] ^ (0xFF00u >> bits));
      }
    }
  }
  if (!layout.mask.empty()) {
    std::memcpy(mask.bits.data() + layout.colour.size(), layout.mask.data(), layout.mask.size());
  }
  IconImage icon;
  icon.mask = std::move(mask);
  return icon;
}

IconImage colourIcon(IconLayout& layout) {
  Dib colour;
  colour.width = static_cast<int32_t>(layout.width);
  colour.height = static_cast<int32_t>(layout.height);
  colour.bitCount = layout.header.biBitCount;
  colour.palette = std::move(layout.palette);
  colour.masks = layout.masks;
  colour.bits = copyBytes(layout.colour);
  if (colour.bitCount == 32) {
    colour.hasAlpha = colour.masks.isPlain() ? anyAlpha(colour)
                                             : colour.masks.alpha != 0 && anyAlphaInMask(colour);
  }

  // The stored mask rows, and zeros for any the data cuts short: each byte written once.
  Dib mask = blankMask(0, 0);
  mask.width = static_cast<int32_t>(layout.width);
  mask.height = static_cast<int32_t>(layout.height);
  mask.bits = copyBytes(layout.mask);
  mask.bits.resize(static_cast<size_t>(mask.stride()) * layout.height, 0);
  const auto completeRows = static_cast<uint32_t>(layout.mask.size() / layout.maskStride);
  if (completeRows < layout.height && colour.hasAlpha && colour.masks.isPlain()) {
    maskFromAlpha(colour, mask, completeRows);
  }
  IconImage icon;
  icon.color = std::move(colour);
  icon.mask = std::move(mask);
  return icon;
}

constexpr uint64_t kMaskPaletteBytes = 2 * sizeof(RgbQuad);

uint64_t maskRowsBytes(uint64_t width, uint64_t rows) { return *checkedStride(1, width) * rows; }

// A PNG's size from its IHDR chunk, which must come first: signature, chunk length, "IHDR",
// then width and height, big-endian. 0 for a size that decodePng refuses.
uint64_t pngDecodedBytes(ByteView data) {
  auto ihdr = data.subview(sizeof kPngSignature, 16);
  if (!ihdr || std::memcmp(ihdr->data() + 4, "IHDR", 4) != 0) return 0;
  const auto bigEndian = [&](size_t at) {
    const uint8_t* p = ihdr->data() + at;
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
  };
  const uint64_t width = bigEndian(8);
  const uint64_t height = bigEndian(12);
  if (width == 0 || height == 0 || width > limits::kMaxImageSide || height > limits::kMaxImageSide) return 0;
  return width * 4 * height + maskRowsBytes(width, height) + kMaskPaletteBytes + data.size();
}

}  // namespace

uint64_t decodedBytes(const IconImage& icon) {
  const uint64_t colour = icon.color ? decodedBytes(*icon.color) : 0;
  return colour + decodedBytes(icon.mask) + icon.storedPng.size();
}

uint64_t iconImageDecodedBytes(ByteView data) {
  if (isPngData(data)) return pngDecodedBytes(data);
  auto layout = planLayout(data, true);
  if (!layout) return 0;
  if (isMonochrome(*layout))
    return maskRowsBytes(layout->width, uint64_t{layout->height} * 2) + kMaskPaletteBytes;
  return layout->colour.size() + layout->paletteEntries * sizeof(RgbQuad) +
         maskRowsBytes(layout->width, layout->height) + kMaskPaletteBytes;
}

bool isPngData(ByteView data) {
  auto head = data.subview(0, sizeof kPngSignature);
  return head && std::memcmp(head->data(), kPngSignature, sizeof kPngSignature) == 0;
}

Result<IconImage> decodeIconImage(ByteView data) {
  if (isPngData(data)) {
    Result<IconImage> icon = decodePng(data);
    if (icon) icon->storedPng.assign(data.data(), data.data() + data.size());
    return icon;
  }
  auto layout = planLayout(data);
  if (!layout) return layout.error();
  if (isMonochrome(*layout)) return monochromeIcon(*layout);
  return colourIcon(*layout);
}

}  // namespace glyph
