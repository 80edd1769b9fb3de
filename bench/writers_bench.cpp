// Writing pictures out: every icon of a 1,000-group module one file per icon, the same
// icons into one multi-image file, and 1,000 bitmaps converted to icons. Counters give
// files and bytes written per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "win32/images/image_handles.h"
#include "win32/modules/module_loader.h"
#include "sources/module_icons.h"
#include "support/bench_module.h"
#include "writers/conversions.h"
#include "writers/image_file_writer.h"
#include "writers/multi_icon_writer.h"

namespace glyph {
namespace {

constexpr int kGroups = 1000;
constexpr int kBitmaps = 1000;

// The icons of a module of kGroups groups (16x16 8-bit, 32x32 32-bit, 48x48 8-bit each),
// extracted once; the module itself is released right after extraction.
struct Inputs {
  bench::ScratchDir dir;
  ImageItemList icons;
  ImageItemList standard;

  Inputs() {
    const bench::Bytes ico = bench::IcoFile({{16, 8, bench::ArtDibIcon(16, 8)},
                                             {32, 32, bench::ArtDibIcon(32, 32)},
                                             {48, 8, bench::ArtDibIcon(48, 8)}});
    const std::string path = bench::BuildIconModule(dir, kGroups, ico);
    HMODULE module = path.empty() ? nullptr : LoadLibraryA(path);
    if (module != nullptr) {
      LoadModuleIcons(module, icons, standard);
      FreeLibrary(module);
    }
  }
  ~Inputs() {
    for (const ImageItem& item : icons) DestroyIcon(item.handle);
  }
};

Inputs& inputs() {
  static Inputs instance;
  return instance;
}

void setRates(benchmark::State& state, double files, double bytes, const char* what = "files/s") {
  state.counters[what] = benchmark::Counter(files, benchmark::Counter::kIsRate);
  state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
}

// Arg 0: every file is new (the folder is emptied, untimed, before each round); arg 1:
// every file replaces one of the last round, which a save flushes to disk first.
void BM_WriteEveryIconOneFileEach(benchmark::State& state) {
  Inputs& in = inputs();
  if (in.icons.Count() == 0) {
    state.SkipWithError("no module (windres missing?)");
    return;
  }
  const bool replacing = state.range(0) != 0;
  const std::filesystem::path folder = in.dir.path() / (replacing ? "replaced" : "new");
  std::filesystem::create_directories(folder);
  std::vector<std::string> paths;
  for (int32_t i = 0; i < in.icons.Count(); ++i)
    paths.push_back((folder / (std::to_string(i) + ".ico")).string());
  if (replacing) {
    for (int32_t i = 0; i < in.icons.Count(); ++i)
      WriteImageFile(in.icons.At(i), paths[static_cast<size_t>(i)]);
  }

  double files = 0;
  double bytes = 0;
  for (auto _ : state) {
    if (!replacing) {
      state.PauseTiming();
      for (const std::string& path : paths) std::filesystem::remove(path);
      state.ResumeTiming();
    }
    for (int32_t i = 0; i < in.icons.Count(); ++i) {
      if (!WriteImageFile(in.icons.At(i), paths[static_cast<size_t>(i)])) state.SkipWithError("write failed");
    }
    files += in.icons.Count();
  }
  uint64_t perRound = 0;
  for (const std::string& path : paths) perRound += std::filesystem::file_size(path);
  bytes = static_cast<double>(perRound) * static_cast<double>(state.iterations());
  setRates(state, files, bytes);
  state.counters["icons"] = in.icons.Count();
}
BENCHMARK(BM_WriteEveryIconOneFileEach)
    ->ArgName("replacing")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_WriteEveryIconIntoOneFile(benchmark::State& state) {
  Inputs& in = inputs();
  if (in.icons.Count() == 0) {
    state.SkipWithError("no module (windres missing?)");
    return;
  }
  const std::string path = (in.dir.path() / "all.ico").string();
  for (auto _ : state) {
    if (!WriteMultiIconFile(in.icons, path)) state.SkipWithError("write failed");
  }
  const double size = static_cast<double>(std::filesystem::file_size(path));
  setRates(state, static_cast<double>(state.iterations()), size * static_cast<double>(state.iterations()));
  state.counters["file MB"] = size / 1e6;
}
BENCHMARK(BM_WriteEveryIconIntoOneFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1,000 bitmaps of 32x32 at 8 bits (each the 2216-byte icon image) made icons.
void BM_BitmapToIcon(benchmark::State& state) {
  Dib dib;
  dib.width = 32;
  dib.height = 32;
  dib.bitCount = 8;
  for (int i = 0; i < 256; ++i) {
    dib.palette.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                           static_cast<uint8_t>(i * 7), 0});
  }
  dib.bits.resize(32 * 32);
  for (size_t i = 0; i < dib.bits.size(); ++i) dib.bits[i] = static_cast<uint8_t>(i * 31 + i / 32);

  std::vector<ImageItem> items(kBitmaps);
  double converted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (ImageItem& item : items) {
      item = ImageItem{};
      item.kind = ImageKind::Bitmap;
      item.bitCount = 8;
      item.handle = CreateBitmapHandle(dib);
    }
    state.ResumeTiming();
    for (ImageItem& item : items) {
      if (!BitmapToIcon(item)) state.SkipWithError("conversion failed");
    }
    state.PauseTiming();
    for (const ImageItem& item : items) DestroyIcon(item.handle);
    converted += kBitmaps;
    state.ResumeTiming();
  }
  setRates(state, converted, converted * 2216, "bitmaps/s");
}
BENCHMARK(BM_BitmapToIcon)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glyph

BENCHMARK_MAIN();
