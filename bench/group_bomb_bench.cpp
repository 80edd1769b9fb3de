// Loading modules whose icon groups name one group directory again and again: the hostile
// one (10,000 groups on one directory of 65,535 entries, all naming one 32x32 image), whose
// load must stay bounded by the file's size, and plausible ones (20 and 3,000 groups on one
// directory of 4 images, as a linker that folds identical resource data makes them), which
// must list every picture. Reports the file's size, the items listed, the bytes the item
// list holds and the growth of peak memory over the load.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "formats/images/icon_file_format.h"
#include "model/image_item_list.h"
#include "sources/load_budget.h"
#include "sources/module_icons.h"
#include "support/bench_module.h"
#include "support/resource_bombs.h"
#include "win32/images/image_handles.h"
#include "win32/modules/module_loader.h"

namespace glyph {
namespace {

// The 32x32 8-bit image every entry names, in header-and-pixels form.
const bench::Bytes& iconImage() {
  static const bench::Bytes image = bench::ArtDibIcon(32, 8);
  return image;
}

// Loads the module file in each round and reports what it listed.
void loadGroups(benchmark::State& state, const std::vector<uint8_t>& file) {
  HMODULE module = LoadLibraryFromBytes(ByteView(file.data(), file.size()));
  if (module == nullptr) {
    state.SkipWithError("the module did not load");
    return;
  }
  ImageItemList icons, standardIcons;
  uint64_t listed = 0;
  bench::StartPeakMemory();
  for (auto _ : state) {
    LoadBudget budget;
    LoadModuleIcons(module, icons, standardIcons, &budget);
    state.PauseTiming();
    listed = static_cast<uint64_t>(icons.Count());
    for (const ImageItem& item : icons) DestroyIcon(item.handle);
    icons.Clear();
    standardIcons.Clear();
    state.ResumeTiming();
  }
  const double peak = static_cast<double>(bench::PeakMemoryGrowth());
  FreeLibrary(module);
  state.counters["file_KiB"] = static_cast<double>(file.size()) / 1024;
  state.counters["items"] = static_cast<double>(listed);
  state.counters["item_MiB"] = static_cast<double>(listed * sizeof(ImageItem)) / (1 << 20);
  state.counters["peak_growth_MiB"] = peak / (1 << 20);
}

// groups groups on one directory of entries entries, each naming the one image.
void BM_GroupsOnOneImage(benchmark::State& state) {
  const auto groups = static_cast<uint16_t>(state.range(0));
  const auto entries = static_cast<uint16_t>(state.range(1));
  loadGroups(state, test::moduleOfSharedGroups(iconImage(), groups, entries));
}

// groups groups on one directory of four distinct images.
void BM_GroupsOnOneDirectory(benchmark::State& state) {
  const auto groups = static_cast<uint16_t>(state.range(0));
  const std::vector<std::vector<uint8_t>> images = {bench::ArtDibIcon(16, 8), bench::ArtDibIcon(32, 8),
                                                    bench::ArtDibIcon(32, 32), bench::ArtDibIcon(48, 32)};
  loadGroups(state, test::moduleOfGroupsOnOneDirectory(images, groups));
}

BENCHMARK(BM_GroupsOnOneImage)
    ->ArgNames({"groups", "entries"})
    ->Args({10000, 65535})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupsOnOneDirectory)->ArgName("groups")->Arg(20)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glyph

BENCHMARK_MAIN();
