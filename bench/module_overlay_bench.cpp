// An installer: a small module with a large block of data appended. Loading it and listing
// its icons is timed beside the same stub with nothing appended, so that the ratio shows
// what the appended data costs (nothing, when only the headers, the resource directory and
// the resources are read). Reports the bytes read from the file and the peak memory growth.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sources/module_icons.h"
#include "support/bench_module.h"
#include "win32/images/image_handles.h"
#include "win32/modules/module.h"
#include "win32/modules/module_loader.h"

namespace glyph {
namespace {

constexpr const char* kStub = "/usr/share/nsis/Stubs/zlib-x86-unicode";
constexpr uint64_t kAppendedMiB = 512;

// The bare stub and the stub with the data appended, copied into a scratch folder once.
struct Inputs {
  bench::ScratchDir dir;
  std::string bare = (dir.path() / "bare.exe").string();
  std::string installer = (dir.path() / "installer.exe").string();
  bool ready = false;

  Inputs() {
    std::error_code error;
    if (!std::filesystem::copy_file(kStub, bare, error)) return;
    std::filesystem::copy_file(bare, installer, error);
    std::ofstream out(installer, std::ios::binary | std::ios::app);
    const std::vector<char> block(1 << 20, 0);
    for (uint64_t i = 0; i < kAppendedMiB; ++i)
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    ready = !error && out.good();
  }
};

const Inputs& inputs() {
  static const Inputs instance;
  return instance;
}

// Loads the module, lists its icons and releases everything, once a round.
void listIcons(benchmark::State& state, const std::string& path) {
  if (!inputs().ready) {
    state.SkipWithError("the installer stub cannot be copied");
    return;
  }
  uint64_t bytesRead = 0;
  uint64_t listed = 0;
  bench::StartPeakMemory();
  for (auto _ : state) {
    auto loaded = LoadModule(path);
    if (!loaded) {
      state.SkipWithError(loaded.error().message.c_str());
      return;
    }
    ImageItemList icons, standardIcons;
    LoadModuleIcons(*loaded, icons, standardIcons);
    listed = static_cast<uint64_t>(icons.Count());
    for (const ImageItem& item : icons) DestroyIcon(item.handle);
    FreeLibrary(*loaded);
  }
  const double peak = static_cast<double>(bench::PeakMemoryGrowth());
  auto module = Module::open(path);
  if (module) bytesRead = module->bytesRead();
  state.counters["file_MiB"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
  state.counters["read_KiB"] = static_cast<double>(bytesRead) / 1024;
  state.counters["items"] = static_cast<double>(listed);
  state.counters["peak_growth_MiB"] = peak / (1 << 20);
}

void BM_BareStub(benchmark::State& state) { listIcons(state, inputs().bare); }
void BM_StubWith512MiBAppended(benchmark::State& state) { listIcons(state, inputs().installer); }

BENCHMARK(BM_BareStub)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StubWith512MiBAppended)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glyph

BENCHMARK_MAIN();
