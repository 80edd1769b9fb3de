// Bitmap decoding under the production limits. The last byte picks the entry point: even
// for a .bmp file (decodeBitmapFile), odd for a module's packed bitmap (decodePackedDib) over
// the bytes before it. Every byte of a decoded Dib is read, so that a short buffer shows. A
// bitmap whose header asks for more pixels than one input may make is not decoded.
#include <cstddef>
#include <cstdint>

#include "formats/images/dib_decoder.h"
#include "fuzz_setup.h"

namespace {

volatile uint8_t sink;

void touch(const glyph::Dib& dib) {
  uint8_t sum = 0;
  for (uint8_t byte : dib.bits) sum = static_cast<uint8_t>(sum + byte);
  for (const glyph::RgbQuad& entry : dib.palette)
    sum = static_cast<uint8_t>(sum + entry.red + entry.green + entry.blue);
  const size_t rows = dib.bits.size() / (dib.stride() == 0 ? 1 : dib.stride());
  if (rows != static_cast<size_t>(dib.height) || dib.bits.size() % dib.stride() != 0) __builtin_trap();
  sink = sum;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  glyph::fuzz::setUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const glyph::ByteView input(data, size - 1);
  const bool packed = (data[size - 1] & 1) != 0;
  const uint64_t planned = packed ? glyph::packedDibDecodedBytes(input)
                                  : glyph::bitmapFileDecodedBytes(input);
  if (planned > glyph::fuzz::kPixelBytesPerInput) return 0;
  auto decoded = packed ? glyph::decodePackedDib(input) : glyph::decodeBitmapFile(input);
  if (decoded) touch(*decoded);
  return 0;
}
