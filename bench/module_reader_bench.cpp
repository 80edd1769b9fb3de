// The module reader alone: parsing a module with thousands of icon resources, and looking
// every one of them up. Both should grow linearly with the number of resources.
#include <benchmark/benchmark.h>

#include "win32/modules/module_loader.h"
#include "win32/win_types.h"
#include "support/ne_builder.h"
#include "support/res_builder.h"
#include "support/synthetic_module.h"

namespace {

using glyph::ByteView;
using glyph::ResourceName;

void BM_ParseModule(benchmark::State& state) {
  const auto file = glyph::bench::syntheticModule(static_cast<uint32_t>(state.range(0)));
  for (auto _ : state) {
    glyph::HMODULE module = glyph::LoadLibraryFromBytes(ByteView(file.data(), file.size()));
    benchmark::DoNotOptimize(module);
    glyph::FreeLibrary(module);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseModule)->Arg(1000)->Arg(3200)->Arg(12800)->Arg(51200);

// What the extraction asks of the reader: enumerate the groups and read each, then find,
// load and lock every icon by number.
void BM_ParseAndReadEveryResource(benchmark::State& state) {
  const auto icons = static_cast<uint32_t>(state.range(0));
  const auto file = glyph::bench::syntheticModule(icons);
  for (auto _ : state) {
    glyph::HMODULE module = glyph::LoadLibraryFromBytes(ByteView(file.data(), file.size()));
    size_t bytes = 0;
    glyph::EnumResourceNamesA(module, glyph::RT_GROUP_ICON, [&](const ResourceName& name) {
      glyph::HRSRC group = glyph::FindResourceA(module, name, glyph::RT_GROUP_ICON);
      bytes += glyph::LockResource(glyph::LoadResource(module, group)).size();
      return true;
    });
    for (uint32_t id = 1; id <= icons; ++id) {
      glyph::HRSRC icon = glyph::FindResourceA(module, ResourceName::Number(static_cast<uint16_t>(id)),
                                               glyph::RT_ICON);
      bytes += glyph::LockResource(glyph::LoadResource(module, icon)).size();
    }
    benchmark::DoNotOptimize(bytes);
    glyph::FreeLibrary(module);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseAndReadEveryResource)->Arg(1000)->Arg(3200)->Arg(12800)->Arg(51200);

// The same shape as a 16-bit NE module: numbered icons and text-named groups. An NE table
// is at most 64 KiB, which holds some 5,000 records.
std::vector<uint8_t> syntheticNeModule(uint32_t icons, uint32_t iconsPerGroup = 16,
                                       uint32_t payloadBytes = 64) {
  std::vector<glyph::test::NeResource> resources;
  for (uint32_t id = 1; id <= icons; ++id) {
    resources.push_back({glyph::RT_ICON, static_cast<uint16_t>(id),
                         std::vector<uint8_t>(payloadBytes, static_cast<uint8_t>(id))});
  }
  for (uint32_t group = 0; group * iconsPerGroup < icons; ++group) {
    resources.push_back({glyph::RT_GROUP_ICON, "GROUP" + std::to_string(group),
                         std::vector<uint8_t>(payloadBytes, 1)});
  }
  return glyph::test::buildNe(resources, glyph::test::NeOptions{6});
}

void BM_ParseNeModule(benchmark::State& state) {
  const auto icons = static_cast<uint32_t>(state.range(0));
  const auto file = syntheticNeModule(icons);
  for (auto _ : state) {
    glyph::HMODULE module = glyph::LoadLibraryFromBytes(ByteView(file.data(), file.size()));
    if (module == nullptr) state.SkipWithError("the NE module did not load");
    benchmark::DoNotOptimize(module);
    glyph::FreeLibrary(module);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));  // icons, as for PE above
}
BENCHMARK(BM_ParseNeModule)->Arg(1000)->Arg(3200)->Arg(4800);

// The same shape as a compiled resource file, written in the reverse of the linked order
// (a resource compiler keeps the script's order), so that the reader sorts every entry.
std::vector<uint8_t> syntheticResourceFile(uint32_t icons, uint32_t iconsPerGroup = 16,
                                           uint32_t payloadBytes = 64) {
  std::vector<uint8_t> file = glyph::test::resFileStart();
  for (uint32_t group = (icons + iconsPerGroup - 1) / iconsPerGroup; group-- > 0;) {
    const std::string name = "GROUP" + std::to_string(group);
    glyph::test::putResEntry(file, glyph::RT_GROUP_ICON, name.c_str(), std::vector<uint8_t>(payloadBytes, 1));
  }
  for (uint32_t id = icons; id >= 1; --id) {
    glyph::test::putResEntry(file, glyph::RT_ICON, static_cast<uint16_t>(id),
                             std::vector<uint8_t>(payloadBytes, static_cast<uint8_t>(id)));
  }
  return file;
}

void BM_ParseResourceFile(benchmark::State& state) {
  const auto icons = static_cast<uint32_t>(state.range(0));
  const auto file = syntheticResourceFile(icons);
  for (auto _ : state) {
    glyph::HMODULE module = glyph::LoadLibraryFromBytes(ByteView(file.data(), file.size()));
    if (module == nullptr) state.SkipWithError("the resource file did not load");
    benchmark::DoNotOptimize(module);
    glyph::FreeLibrary(module);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));  // icons, as for PE above
}
BENCHMARK(BM_ParseResourceFile)->Arg(1000)->Arg(3200)->Arg(12800)->Arg(51200);

}  // namespace

BENCHMARK_MAIN();
