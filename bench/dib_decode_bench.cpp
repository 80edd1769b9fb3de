// Bitmap decoding: uncompressed 24- and 32-bit pictures, a top-down picture (row flip), an
// RLE8 stream, and the worst hostile case, a few bytes of RLE that claim the largest picture
// the limits allow (the pixel buffer is allocated and cleared, nothing else).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "formats/images/dib_decoder.h"
#include "support/byte_builder.h"

namespace glyph {
namespace {

using test::put16;
using test::put32;

// Lays out a 40-byte header, a palette for depths up to 8 bits, then the pixels. A negative height
// is stored as its two's complement, so -1024 becomes 0xFFFFFC00, which marks the rows as
// top-down.
std::vector<uint8_t> packed(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                            const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> out;
  put32(out, 40);
  put32(out, static_cast<uint32_t>(width));
  put32(out, static_cast<uint32_t>(height));
  put16(out, 1);
  put16(out, bits);
  put32(out, compression);
  // These zeros include the count of colours used; zero there means the full palette of the depth,
  // so 8 bits needs all 256 entries written below.
  for (int i = 0; i < 5; ++i) put32(out, 0);
  if (bits <= 8) {
    for (uint32_t i = 0; i < (1u << bits); ++i) put32(out, i * 0x010101u);
  }
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

std::vector<uint8_t> filler(size_t size) {
  std::vector<uint8_t> bytes(size);
  // As 31 is odd, the low byte takes all 256 values (7, 38, 69, ...) before it repeats.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + 7);
  return bytes;
}

void decodeLoop(benchmark::State& state, const std::vector<uint8_t>& data, size_t outputBytes) {
  for (auto _ : state) {
    auto dib = decodePackedDib(ByteView(data.data(), data.size()));
    if (!dib) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(dib);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(outputBytes));
}

void BM_Uncompressed(benchmark::State& state) {
  const auto side = static_cast<int32_t>(state.range(0));
  const auto bits = static_cast<uint16_t>(state.range(1));
  // Leaves no room for row padding, which holds only while a row is a multiple of four bytes: 1024
  // pixels at 24 bits are 3072.
  const size_t bytes = static_cast<size_t>(side) * static_cast<size_t>(side) * bits / 8;
  decodeLoop(state, packed(side, state.range(2) != 0 ? -side : side, bits, 0, filler(bytes)), bytes);
}
BENCHMARK(BM_Uncompressed)
    ->Args({1024, 24, 0})
    ->Args({1024, 32, 0})
    ->Args({1024, 32, 1})
    ->Args({4096, 32, 0});

void BM_Rle8(benchmark::State& state) {
  const int32_t side = 1024;
  std::vector<uint8_t> stream;
  for (int32_t row = 0; row < side; ++row) {
    // Each pass gives 16 pixels in 12 bytes, so 64 passes fill a row. A literal of odd length
    // would need a pad byte.
    for (int32_t run = 0; run < side / 16; ++run) {
      stream.push_back(8);  // a run of 8
      stream.push_back(static_cast<uint8_t>(run));
      stream.push_back(0);  // a literal of 8
      stream.push_back(8);
      for (int i = 0; i < 8; ++i) stream.push_back(static_cast<uint8_t>(row + i));
    }
    stream.push_back(0);
    stream.push_back(0);
  }
  stream.push_back(0);
  stream.push_back(1);
  decodeLoop(state, packed(side, side, 8, 1, stream), static_cast<size_t>(side) * side);
}
BENCHMARK(BM_Rle8);

void BM_HostileRleAtTheLimit(benchmark::State& state) {
  // The stream is just the end-of-bitmap mark, so the input is 40 + 1024 + 2 = 1066 bytes while
  // the rate counts 268,435,456.
  decodeLoop(state, packed(16384, 16384, 8, 1, {0, 1}), size_t{16384} * 16384);
}
BENCHMARK(BM_HostileRleAtTheLimit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glyph

BENCHMARK_MAIN();
