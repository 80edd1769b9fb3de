#pragma once
// The modules among the files of a batch, loaded and their pictures decoded ahead on all
// threads, so that a batch of many small modules keeps every core busy. The document still
// reads each file in batch order and takes from here only what the file would have given.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sources/module_bitmaps.h"
#include "sources/module_icons.h"
#include "win32/modules/module_loader.h"

namespace glyph {

// One module of a batch, loaded ahead, with its pictures decoded ahead.
struct ModuleReadAhead {
  ModuleReadAhead() = default;
  ModuleReadAhead(const ModuleReadAhead&) = delete;
  ModuleReadAhead& operator=(const ModuleReadAhead&) = delete;
  // Releases the module unless it was taken.
  ~ModuleReadAhead();

  // What LoadModule gave for the file, handed over to the caller, who then releases it.
  Result<HMODULE> Take();

  std::optional<Result<HMODULE>> loaded;
  ModuleIconsAhead icons;
  ModuleBitmapsAhead bitmaps;
};

// The end of the window of paths from start that is read ahead at once: one file for each
// thread or, for small files, up to four, while the files hold no more than 256 MiB
// together (at least one file, and none when there is one thread).
size_t ReadAheadWindowEnd(const std::vector<std::string>& paths, size_t start);

// For each path that names a module, that module loaded and its pictures decoded ahead;
// null for the other paths and where reading ahead failed. The pictures decoded ahead take
// no more than room bytes in all, handed out in the order of paths: once a module's pictures
// do not all fit, the modules after it get none, so that what is held ahead is what the
// load in order would take next.
std::vector<std::unique_ptr<ModuleReadAhead>> ReadModulesAhead(const std::vector<std::string>& paths,
                                                              uint64_t room);

}  // namespace glyph
