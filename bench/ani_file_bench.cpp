// Animated cursor files taken apart and written: an animation of 64 frames (each a 32x32
// 32-bit icon file) shown in 256 steps with rates of their own. Counters give files and
// bytes per second; taking apart makes views only, so its cost is the chunk walk.
#include <benchmark/benchmark.h>

#include "formats/images/ani_file_decoder.h"
#include "formats/images/ani_file_encoder.h"
#include "support/bench_module.h"

namespace glyph {
namespace {

constexpr uint32_t kFrames = 64;
constexpr uint32_t kSteps = 256;

struct Animation {
  std::vector<bench::Bytes> icons;
  AniFile animation;
  std::vector<uint8_t> file;

  Animation() {
    for (uint32_t i = 0; i < kFrames; ++i)
      icons.push_back(bench::IcoFile({{32, 32, bench::ArtDibIcon(32, 32)}}));
    for (const bench::Bytes& icon : icons) animation.frames.push_back(ByteView(icon.data(), icon.size()));
    for (uint32_t i = 0; i < kSteps; ++i) animation.steps.push_back({(i * 7) % kFrames, 5 + i % 3});
    animation.header.iDispRate = 5;
    animation.title = "Bench";
    auto written = encodeAniFile(animation);
    if (written) file = std::move(*written);
  }
};

const Animation& sample() {
  static const Animation instance;
  return instance;
}

void BM_DecodeAniFile(benchmark::State& state) {
  const Animation& a = sample();
  if (a.file.empty()) return state.SkipWithError("the sample animation could not be written");
  for (auto _ : state) {
    auto read = decodeAniFile(ByteView(a.file.data(), a.file.size()));
    if (!read) return state.SkipWithError(read.error().message.c_str());
    benchmark::DoNotOptimize(read->steps.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(a.file.size()));
}
BENCHMARK(BM_DecodeAniFile);

void BM_EncodeAniFile(benchmark::State& state) {
  const Animation& a = sample();
  if (a.file.empty()) return state.SkipWithError("the sample animation could not be written");
  for (auto _ : state) {
    auto written = encodeAniFile(a.animation);
    if (!written) return state.SkipWithError(written.error().message.c_str());
    benchmark::DoNotOptimize(written->data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(a.file.size()));
}
BENCHMARK(BM_EncodeAniFile);

}  // namespace
}  // namespace glyph

BENCHMARK_MAIN();
