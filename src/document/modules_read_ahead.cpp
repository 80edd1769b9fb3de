/*
 * Loads the modules of a batch and decodes their pictures on several threads before the batch
 * reads them in order. Loading and decoding run in parallel, but the planning between them is
 * serial, because the modules share one allowance of room. A failure costs only the work done
 * ahead.
 */
#include "document/modules_read_ahead.h"

#include <filesystem>
#include <utility>

#include <algorithm>

#include "base/worker_pool.h"
#include "document/file_kind.h"

namespace glyph {

ModuleReadAhead::~ModuleReadAhead() {
  if (loaded && *loaded) FreeLibrary(**loaded);
}

Result<HMODULE> ModuleReadAhead::Take() {
  Result<HMODULE> taken = std::move(*loaded);
  // Without the reset the destructor would free the module just handed over. loaded must hold a
  // value on entry, so a second call is not allowed.
  loaded.reset();
  return taken;
}

namespace {

constexpr uint64_t kWindowBytes = uint64_t{256} << 20;
constexpr uint64_t kSmallFileBytes = uint64_t{1} << 20;

}  // namespace

size_t ReadAheadWindowEnd(const std::vector<std::string>& paths, size_t start) {
  const size_t threads = workerThreadCount();
  if (threads == 1 || paths.size() < 2) return std::min(paths.size(), start + 1);
  uint64_t bytes = 0;
  size_t end = start;
  while (end < paths.size() && end - start < threads * 4) {
    std::error_code unknown;
    const uintmax_t size = std::filesystem::file_size(paths[end], unknown);
    const uint64_t fileBytes = unknown ? 0 : static_cast<uint64_t>(size);
    // The first file is accepted whatever its size, so the window moves on. With 8 threads, the
    // first 8 files are bound only by the total, and from the ninth to the 32nd a file over 1 MiB
    // ends the window.
    if (end > start && (bytes + fileBytes > kWindowBytes || (end - start >= threads && fileBytes > kSmallFileBytes))) {
      break;
    }
    bytes += fileBytes;
    ++end;
  }
  return end;
}

std::vector<std::unique_ptr<ModuleReadAhead>> ReadModulesAhead(const std::vector<std::string>& paths,
                                                              uint64_t room) {
  std::vector<std::unique_ptr<ModuleReadAhead>> ahead(paths.size());
  // Anything that goes wrong here only leaves the file to be read in order, as ever.
  parallelFor(paths.size(), [&](size_t i) {
    if (KindOfPath(paths[i]) != FileKind::Module) return;
    try {
      auto module = std::make_unique<ModuleReadAhead>();
      module->loaded = LoadModule(paths[i]);
      ahead[i] = std::move(module);
    } catch (...) {
    }
  });
  // The room in batch order, as the load in order will spend it.
  const uint64_t roomBefore = room;
  for (std::unique_ptr<ModuleReadAhead>& module : ahead) {
    if (!module || !*module->loaded) continue;
    try {
      const bool allFit = module->icons.Plan(**module->loaded, room) && module->bitmaps.Plan(**module->loaded, room);
      // Zero room stops later, smaller modules from taking what the load in order would not reach
      // yet.
      if (!allFit) room = 0;
    } catch (...) {
      module->icons = ModuleIconsAhead();
      module->bitmaps = ModuleBitmapsAhead();
      room = 0;
    }
  }
  // Pictures too few to pay for waking the workers are left to each module's own load.
  if (roomBefore - room < kParallelDecodePixels * 4) {
    for (std::unique_ptr<ModuleReadAhead>& module : ahead) {
      if (!module) continue;
      // Only the plans are dropped; the modules stay loaded for Take.
      module->icons = ModuleIconsAhead();
      module->bitmaps = ModuleBitmapsAhead();
    }
    return ahead;
  }
  // Each call touches only its own element, so no lock is needed.
  parallelFor(ahead.size(), [&](size_t i) {
    if (!ahead[i] || !*ahead[i]->loaded) return;
    try {
      ahead[i]->icons.Decode();
      ahead[i]->bitmaps.Decode();
    } catch (...) {
      ahead[i]->icons = ModuleIconsAhead();
      ahead[i]->bitmaps = ModuleBitmapsAhead();
    }
  });
  return ahead;
}

}  // namespace glyph
