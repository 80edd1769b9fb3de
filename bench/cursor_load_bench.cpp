// Reading a module's cursors against reading its icons: two modules of 1,000 groups of the
// same three images (16x16 8-bit, 32x32 32-bit, 256x256 PNG), one as icon groups, one as
// cursor groups (each image behind its hotspot), loaded with LoadModuleIcons and
// LoadModuleCursors on 1 thread and on all. The two should cost the same: the cursors take
// the icons' path, with a hotspot read per image and no allocation beyond the pixels.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>

#include "base/worker_pool.h"
#include "sources/module_icons.h"
#include "support/bench_module.h"
#include "win32/images/image_handles.h"
#include "win32/modules/module_loader.h"

namespace glyph {
namespace {

constexpr int kGroups = 1000;

// A module of kGroups groups, each made by windres from file with statement (ICON, CURSOR).
std::string buildModule(const bench::ScratchDir& dir, const char* statement, const char* file,
                        const bench::Bytes& bytes) {
  const std::string stem = statement;
  std::ofstream(dir.path() / file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  {
    std::ofstream script(dir.path() / (stem + ".rc"));
    for (int id = 1; id <= kGroups; ++id) script << id << ' ' << statement << " \"" << file << "\"\n";
  }
  std::string command = "cd '";
  for (const std::string& part :
       {dir.path().string(), std::string("' && i686-w64-mingw32-windres --preprocessor=cat "), stem,
        std::string(".rc -O coff -o "), stem, std::string(".o && i686-w64-mingw32-ld -shared -e 0 -o "), stem,
        std::string(".dll "), stem, std::string(".o")}) {
    command += part;
  }
  if (std::system(command.c_str()) != 0) return {};
  return (dir.path() / (stem + ".dll")).string();
}

struct Inputs {
  bench::ScratchDir dir;
  std::string icons;
  std::string cursors;

  Inputs() {
    bench::Bytes file = bench::IcoFile({{16, 8, bench::ArtDibIcon(16, 8)},
                                        {32, 32, bench::ArtDibIcon(32, 32)},
                                        {256, 32, bench::ArtPng(256)}});
    icons = buildModule(dir, "ICON", "group.ico", file);
    // The same file as a cursor file: type 2, each entry's hotspot where planes and depth were.
    file[2] = 2;
    for (size_t entry = 0; entry < 3; ++entry) {
      file[6 + 16 * entry + 4] = static_cast<uint8_t>(entry + 1);
      file[6 + 16 * entry + 6] = static_cast<uint8_t>(entry + 2);
    }
    cursors = buildModule(dir, "CURSOR", "group.cur", file);
  }
};

const Inputs& inputs() {
  static const Inputs instance;
  return instance;
}

void loadGroups(benchmark::State& state, const std::string& path, ModuleGroupKind kind) {
  const auto threads = static_cast<size_t>(state.range(0));
  setWorkerThreadCount(threads != 0 ? threads : defaultWorkerThreadCount());
  if (path.empty()) {
    state.SkipWithError("windres or ld failed: run tools/setup.sh");
    return;
  }
  ImageItemList items, standard;
  uint64_t pictures = 0;
  for (auto _ : state) {
    HMODULE module = LoadLibraryA(path);
    if (module == nullptr) {
      state.SkipWithError("module did not load");
      return;
    }
    if (kind == ModuleGroupKind::Cursors) {
      LoadModuleCursors(module, items);
    } else {
      LoadModuleIcons(module, items, standard);
    }
    FreeLibrary(module);
    state.PauseTiming();
    pictures += static_cast<uint64_t>(items.Count());
    for (const ImageItem& item : items) DestroyIcon(item.handle);
    items.Clear();
    standard.Clear();
    state.ResumeTiming();
  }
  state.counters["pictures"] = benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kIsRate);
}

void BM_LoadIconGroups1000(benchmark::State& state) {
  loadGroups(state, inputs().icons, ModuleGroupKind::Icons);
}
void BM_LoadCursorGroups1000(benchmark::State& state) {
  loadGroups(state, inputs().cursors, ModuleGroupKind::Cursors);
}

BENCHMARK(BM_LoadIconGroups1000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadCursorGroups1000)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glyph

BENCHMARK_MAIN();
