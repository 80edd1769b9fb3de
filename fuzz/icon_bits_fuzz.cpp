// One icon image (header-and-pixels or PNG) through IconFromBits, then GetIconInfo and
// GetDIBits on what comes back. The last byte of the input chooses the depth of the colour
// fetch and how much room the colour table gets; the bytes before it are the image. An image
// whose header asks for more pixels than one input may make is not decoded.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "model/icon_from_bits.h"
#include "formats/images/icon_image_decoder.h"
#include "fuzz_setup.h"
#include "formats/bytes/checked_math.h"
#include "win32/images/image_handles.h"

namespace {

using namespace glyph;

// Query, then fetch all rows at depth; the block has room for paletteRoom entries.
void fetch(HBITMAP bitmap, uint16_t depth, uint32_t paletteRoom) {
  std::vector<uint8_t> info(kBitmapInfoHeaderSize + 4 * paletteRoom, 0);
  storeBitmapInfoHeader(BitmapInfoHeader{}, info.data());
  const HDC dc = GetDC();
  if (GetDIBits(dc, bitmap, 0, 0, {}, info, DIB_RGB_COLORS) == 0) std::abort();  // a live bitmap
  ByteReader reader(ByteView(info.data(), info.size()));
  BitmapInfoHeader header = *parseBitmapInfoHeader(reader);
  header.biBitCount = depth;
  header.biCompression = BI_RGB;
  storeBitmapInfoHeader(header, info.data());
  const auto height = static_cast<uint32_t>(header.biHeight);
  const auto stride = checkedStride(depth, static_cast<uint64_t>(header.biWidth));
  std::vector<uint8_t> bits(static_cast<size_t>(*stride * height));
  if (GetDIBits(dc, bitmap, 0, height, bits, info, DIB_RGB_COLORS) != static_cast<int>(height)) {
    std::abort();  // every well-formed bitmap can be read at every depth
  }
  ReleaseDC(0, dc);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  glyph::fuzz::setUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > UINT32_MAX) return 0;
  static constexpr uint16_t kDepths[] = {1, 4, 8, 16, 24, 32};
  const uint8_t options = data[size - 1];
  const uint16_t depth = kDepths[options % 6];
  const uint32_t paletteRoom = (options & 0x80) ? 2 : 256;

  if (iconImageDecodedBytes(ByteView(data, size - 1)) > fuzz::kPixelBytesPerInput) return 0;
  const HICON icon = IconFromBits(data, static_cast<uint32_t>(size - 1));
  if (icon != 0) {
    ICONINFO info;
    if (!GetIconInfo(icon, &info)) std::abort();
    if (info.hbmColor != 0) fetch(info.hbmColor, depth, paletteRoom);
    fetch(info.hbmMask, 1, 2);
    if (info.hbmColor != 0 && !DeleteObject(info.hbmColor)) std::abort();
    if (!DeleteObject(info.hbmMask)) std::abort();
    if (!DestroyIcon(icon)) std::abort();
  }
  if (LiveObjectCount() != 0) {
    std::fprintf(stderr, "icon_bits_fuzz: %zu objects left alive\n", LiveObjectCount());
    std::abort();
  }
  return 0;
}
