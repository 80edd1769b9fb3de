// Loading a large module: LoadLibraryA, LoadModuleIcons, LoadModuleBitmaps and FreeLibrary
// over 1,000 icon groups of three images (16x16 8-bit, 32x32 32-bit, 256x256 PNG), beside
// the bare libpng decode of the same PNG bytes 1,000 times, which bounds what loading can
// cost, and the same groups from a compiled resource file. Also the nsis-common installer
// stubs, real 32- and 64-bit modules. Each runs on 1, 2, 4 and all hardware threads (the argument; 0 means all), so that one run puts the load
// and the bare decode side by side at every thread count (tools/bench_table.py makes the
// table of ratios from the JSON output). The stubs load once module by module and once as
// the document loads one batch of them, which reads the modules of a batch side by side.
// A batch of icon and bitmap files (each icon file the three images of one group of the
// module) loads the same way, as one batch of the document.
// Loads run warm (after a load was released, as a window opens its next file) and, for the
// large module, also cold (every page fresh from the kernel, as a command's only load).
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "base/worker_pool.h"
#include "document/glyphcrate_doc.h"
#include "support/silent_document_ui.h"
#include "win32/images/image_handles.h"
#include "win32/modules/module_loader.h"
#include "sources/module_bitmaps.h"
#include "sources/module_icons.h"
#include "support/bench_module.h"

namespace glyph {
namespace {

constexpr int kGroups = 1000;
constexpr int kPngSide = 256;
constexpr int kBatchIconFiles = 200;
constexpr int kBatchBitmapFiles = 40;

// The inputs, made once: the PNG bytes and the module that holds them in every group.
struct Inputs {
  bench::ScratchDir dir;
  bench::Bytes png = bench::ArtPng(kPngSide);
  std::string modulePath;
  std::string resourceFilePath;           // the module's groups, compiled but not linked
  std::vector<std::string> pictureFiles;  // icon and bitmap files, in one folder

  Inputs() {
    const bench::Bytes ico = bench::IcoFile({{16, 8, bench::ArtDibIcon(16, 8)},
                                             {32, 32, bench::ArtDibIcon(32, 32)},
                                             {kPngSide, 32, png}});
    modulePath = bench::BuildIconModule(dir, kGroups, ico);
    resourceFilePath = bench::BuildIconResourceFile(dir, kGroups, ico);
    const bench::Bytes bmp = bench::ArtBmpFile(kPngSide);
    const auto write = [this](const std::string& name, const bench::Bytes& bytes) {
      const std::string path = (dir.path() / name).string();
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      pictureFiles.push_back(path);
    };
    for (int i = 0; i < kBatchIconFiles; ++i) {
      write("icon-" + std::to_string(i) + ".ico", ico);
      if (i % (kBatchIconFiles / kBatchBitmapFiles) == 0) write("picture-" + std::to_string(i) + ".bmp", bmp);
    }
  }
};

const Inputs& inputs() {
  static const Inputs instance;
  return instance;
}

// Bytes the handle table holds for the items: colour and mask pixels.
uint64_t heldBytes(const ImageItemList& icons, const ImageItemList& bitmaps) {
  uint64_t bytes = 0;
  for (const ImageItem& item : icons) {
    if (const IconImage* icon = FindIcon(item.handle)) {
      bytes += icon->mask.bits.size() + (icon->color ? icon->color->bits.size() : 0);
    }
  }
  for (const ImageItem& item : bitmaps) {
    if (const Dib* bitmap = FindBitmap(item.handle)) bytes += bitmap->bits.size();
  }
  return bytes;
}

// What the pictures are worth decoded: four bytes a pixel.
uint64_t decodedPixelBytes(const ImageItemList& items) {
  uint64_t bytes = 0;
  for (const ImageItem& item : items) bytes += uint64_t{item.width} * item.height * 4;
  return bytes;
}

void releaseAll(ImageItemList& icons, ImageItemList& bitmaps) {
  for (const ImageItem& item : icons) DestroyIcon(item.handle);
  for (const ImageItem& item : bitmaps) DeleteObject(item.handle);
  icons.Clear();
  bitmaps.Clear();
}

// Loads every module of paths once, as the document does.
bool loadOnce(const std::vector<std::string>& paths, ImageItemList& icons, ImageItemList& standardIcons,
              ImageItemList& bitmaps) {
  for (const std::string& path : paths) {
    HMODULE module = LoadLibraryA(path);
    if (module == nullptr) return false;
    LoadModuleIcons(module, icons, standardIcons);
    LoadModuleBitmaps(module, bitmaps);
    FreeLibrary(module);
  }
  return true;
}

// Whether a load finds memory that an earlier one released (a window that opens file after
// file) or only fresh pages from the kernel (the first load of a process: a command run).
enum class Memory { Warm, Cold };

// Loads every module of paths in each round and reports pictures per second, the handle
// table's bytes and the growth of peak memory against the decoded pixels. A warm run loads
// and releases everything once before the rounds are timed; a cold one hands all freed
// memory back to the system before every round.
void loadModules(benchmark::State& state, const std::vector<std::string>& paths,
                 Memory memory = Memory::Warm) {
  ImageItemList icons, standardIcons, bitmaps;
  bench::StartPeakMemory();
  if (memory == Memory::Warm) {
    if (!loadOnce(paths, icons, standardIcons, bitmaps)) {
      state.SkipWithError("module did not load");
      return;
    }
    releaseAll(icons, bitmaps);
    standardIcons.Clear();
  }
  uint64_t pictures = 0, held = 0, decoded = 0;
  for (auto _ : state) {
    if (memory == Memory::Cold) {
      state.PauseTiming();
      bench::GiveBackFreedMemory();
      state.ResumeTiming();
    }
    if (!loadOnce(paths, icons, standardIcons, bitmaps)) {
      state.SkipWithError("module did not load");
      return;
    }
    state.PauseTiming();
    pictures += static_cast<uint64_t>(icons.Count() + bitmaps.Count());
    held = heldBytes(icons, bitmaps);
    decoded = decodedPixelBytes(icons) + decodedPixelBytes(bitmaps);
    releaseAll(icons, bitmaps);
    standardIcons.Clear();
    state.ResumeTiming();
  }
  const double peak = static_cast<double>(bench::PeakMemoryGrowth());
  state.counters["pictures"] = benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kIsRate);
  state.counters["held_MiB"] = static_cast<double>(held) / (1 << 20);
  state.counters["decoded_MiB"] = static_cast<double>(decoded) / (1 << 20);
  state.counters["peak_growth_MiB"] = peak / (1 << 20);
  state.counters["peak_per_decoded"] = decoded != 0 ? peak / static_cast<double>(decoded) : 0;
}

// The thread count a benchmark's argument names: 0 for all hardware threads.
size_t threadsOf(const benchmark::State& state) {
  const auto asked = static_cast<size_t>(state.range(0));
  return asked != 0 ? asked : defaultWorkerThreadCount();
}

// Loading runs on the worker pool, sized for the benchmark.
void useThreads(benchmark::State& state) { setWorkerThreadCount(threadsOf(state)); }

void BM_LoadModule1000Groups(benchmark::State& state) {
  useThreads(state);
  if (inputs().modulePath.empty()) {
    state.SkipWithError("windres or ld failed: run tools/setup.sh");
    return;
  }
  loadModules(state, {inputs().modulePath});
}

// The same as the first load of a process, every page of its pictures fresh from the kernel.
void BM_LoadModule1000GroupsCold(benchmark::State& state) {
  useThreads(state);
  if (inputs().modulePath.empty()) {
    state.SkipWithError("windres or ld failed: run tools/setup.sh");
    return;
  }
  loadModules(state, {inputs().modulePath}, Memory::Cold);
}

// The same groups from a compiled resource file, which is read whole and sorted.
void BM_LoadResourceFile1000Groups(benchmark::State& state) {
  useThreads(state);
  if (inputs().resourceFilePath.empty()) {
    state.SkipWithError("windres failed: run tools/setup.sh");
    return;
  }
  loadModules(state, {inputs().resourceFilePath});
}

// The bare decode: the same PNG bytes through libpng into one reused buffer.
struct PngSource {
  const bench::Bytes* bytes;
  size_t offset;
};

void readPng(png_structp png, png_bytep out, size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (source->bytes->size() - source->offset < length) png_error(png, "short");
  std::copy_n(source->bytes->data() + source->offset, length, out);
  source->offset += length;
}

bool decodeBare(const bench::Bytes& bytes, std::vector<uint8_t>& pixels, std::vector<png_bytep>& rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  PngSource source{&bytes, 0};
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &source, readPng);
  png_read_info(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  pixels.resize(rowBytes * height);
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.data() + rowBytes * y;
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// Runs decode(i, thread) for i in [0, count) on threads plain threads (the caller among
// them), each taking the next index: no pool, only libpng and the threads.
template <class Decode>
bool onThreads(size_t threads, int count, Decode decode) {
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  auto work = [&](size_t thread) {
    for (int i = next++; i < count; i = next++) {
      if (!decode(i, thread)) failed = true;
    }
  };
  std::vector<std::thread> helpers;
  for (size_t t = 1; t < threads; ++t) helpers.emplace_back(work, t);
  work(0);
  for (std::thread& helper : helpers) helper.join();
  return !failed;
}

void BM_BarePngDecode1000(benchmark::State& state) {
  const bench::Bytes& png = inputs().png;
  const size_t threads = threadsOf(state);
  // One reused buffer per thread.
  std::vector<std::vector<uint8_t>> pixels(threads);
  std::vector<std::vector<png_bytep>> rows(threads);
  uint64_t pictures = 0;
  for (auto _ : state) {
    const bool decoded = onThreads(threads, kGroups, [&](int, size_t t) {
      const bool ok = decodeBare(png, pixels[t], rows[t]);
      benchmark::DoNotOptimize(pixels[t].data());
      return ok;
    });
    if (!decoded) {
      state.SkipWithError("libpng refused the picture");
      return;
    }
    pictures += kGroups;
  }
  state.counters["pictures"] = benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kIsRate);
  state.counters["png_bytes"] = static_cast<double>(png.size());
}

// The same, but each picture into a buffer of its own that is kept until the round ends, as
// the handle table keeps the pictures: the cost of fresh memory for 1,000 pictures.
void BM_BarePngDecode1000Kept(benchmark::State& state) {
  const bench::Bytes& png = inputs().png;
  const size_t threads = threadsOf(state);
  std::vector<std::vector<uint8_t>> kept(kGroups);
  std::vector<std::vector<png_bytep>> rows(threads);
  uint64_t pictures = 0;
  for (auto _ : state) {
    const bool decoded = onThreads(threads, kGroups, [&](int i, size_t t) {
      return decodeBare(png, kept[static_cast<size_t>(i)], rows[t]);
    });
    if (!decoded) {
      state.SkipWithError("libpng refused the picture");
      return;
    }
    pictures += kGroups;
    state.PauseTiming();
    for (auto& pixels : kept) std::vector<uint8_t>().swap(pixels);
    state.ResumeTiming();
  }
  state.counters["pictures"] = benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kIsRate);
}

// The stubs that are modules.
std::vector<std::string> nsisStubModules() {
  std::vector<std::string> paths;
  const std::filesystem::path stubs = "/usr/share/nsis/Stubs";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(stubs, error)) {
    HMODULE module = LoadLibraryA(entry.path().string());
    if (module == nullptr) continue;  // the uninstaller icon is no module
    FreeLibrary(module);
    paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

// The stubs on the benchmark's thread count, loaded by load(state, paths).
template <class Load>
void loadNsisStubs(benchmark::State& state, Load load) {
  useThreads(state);
  const std::vector<std::string> paths = nsisStubModules();
  if (paths.empty()) {
    state.SkipWithError("nsis-common is missing: run tools/setup.sh");
    return;
  }
  state.counters["modules"] = static_cast<double>(paths.size());
  load(state, paths);
}

void BM_LoadNsisStubs(benchmark::State& state) {
  loadNsisStubs(state,
                [](benchmark::State& s, const std::vector<std::string>& paths) { loadModules(s, paths); });
}

// Loads paths as one batch of the document and reports pictures per second.
void loadBatch(benchmark::State& state, const std::vector<std::string>& paths) {
  test::SilentDocumentUi ui;
  uint64_t pictures = 0;
  for (auto _ : state) {
    CGlyphcrateDoc doc(ui);
    doc.fileBatch.names = paths;
    doc.LoadFileBatch();
    pictures += static_cast<uint64_t>(doc.icons.Count() + doc.bitmaps.Count());
    state.PauseTiming();
    doc.OnDeleteAll();
    state.ResumeTiming();
  }
  state.counters["files"] = static_cast<double>(paths.size());
  state.counters["pictures"] = benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kIsRate);
}

// The same stubs as one batch of the document, the way a window opens or takes a drop of them.
void BM_LoadNsisStubsAsOneBatch(benchmark::State& state) { loadNsisStubs(state, loadBatch); }

// Icon and bitmap files as one batch.
void BM_LoadPictureFilesAsOneBatch(benchmark::State& state) {
  useThreads(state);
  loadBatch(state, inputs().pictureFiles);
}

// Many icon files in one folder, as a command line names them: small ones of two DIB images,
// and ones that hold one 256-pixel PNG each.
struct ManyIconFiles {
  static constexpr int kFiles = 1000;
  bench::ScratchDir dir;
  std::vector<std::string> small;
  std::vector<std::string> png;

  ManyIconFiles() {
    const bench::Bytes smallIco = bench::IcoFile({{16, 8, bench::ArtDibIcon(16, 8)},
                                                  {32, 32, bench::ArtDibIcon(32, 32)}});
    const bench::Bytes pngIco = bench::IcoFile({{kPngSide, 32, bench::ArtPng(kPngSide)}});
    const auto write = [this](std::vector<std::string>& paths, const std::string& name,
                              const bench::Bytes& bytes) {
      const std::string path = (dir.path() / name).string();
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      paths.push_back(path);
    };
    for (int i = 0; i < kFiles; ++i) {
      write(small, "small-" + std::to_string(i) + ".ico", smallIco);
      write(png, "png-" + std::to_string(i) + ".ico", pngIco);
    }
  }
};

const ManyIconFiles& manyIconFiles() {
  static const ManyIconFiles instance;
  return instance;
}

// 1,000 small icon files as one batch, as glyphcrate-cli loads the files it is given.
void BM_LoadSmallIconFilesAsOneBatch(benchmark::State& state) {
  useThreads(state);
  loadBatch(state, manyIconFiles().small);
}

// 1,000 icon files of one 256-pixel PNG each, as one batch.
void BM_LoadPngIconFilesAsOneBatch(benchmark::State& state) {
  useThreads(state);
  loadBatch(state, manyIconFiles().png);
}

// 1, 2, 4 and all hardware threads.
void threadCounts(benchmark::internal::Benchmark* b) {
  b->ArgName("threads")->Arg(1)->Arg(2)->Arg(4)->Arg(0)->UseRealTime();
}

BENCHMARK(BM_LoadModule1000Groups)->Apply(threadCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadModule1000GroupsCold)->Apply(threadCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadResourceFile1000Groups)->Apply(threadCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePngDecode1000)->Apply(threadCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePngDecode1000Kept)->Apply(threadCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadNsisStubs)->Apply(threadCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadNsisStubsAsOneBatch)->Apply(threadCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadPictureFilesAsOneBatch)->Apply(threadCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSmallIconFilesAsOneBatch)->Apply(threadCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPngIconFilesAsOneBatch)->Apply(threadCounts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glyph

BENCHMARK_MAIN();
