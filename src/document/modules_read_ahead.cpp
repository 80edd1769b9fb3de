#include "document/modules_read_ahead.h"

#include <utility>

#include "base/worker_pool.h"
#include "document/file_kind.h"

namespace glyph {

ModuleReadAhead::~ModuleReadAhead() {
  if (loaded && *loaded) FreeLibrary(**loaded);
}

Result<HMODULE> ModuleReadAhead::Take() {
  Result<HMODULE> taken = std::move(*loaded);
  loaded.reset();
  return taken;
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
  for (std::unique_ptr<ModuleReadAhead>& module : ahead) {
    if (!module || !*module->loaded) continue;
    try {
      const bool allFit = module->icons.Plan(**module->loaded, room) && module->bitmaps.Plan(**module->loaded, room);
      if (!allFit) room = 0;
    } catch (...) {
      module->icons = ModuleIconsAhead();
      module->bitmaps = ModuleBitmapsAhead();
      room = 0;
    }
  }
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
