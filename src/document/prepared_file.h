#pragma once
// One file of a batch, read and decoded ahead of the loop that makes its handles and items:
// the files of a batch are prepared together on all threads, then added one by one in batch
// order, so that the lists, handles and reports are those of loading the files one by one.
#include <exception>
#include <optional>
#include <string>
#include <variant>

#include "sources/bitmap_file_reader.h"
#include "sources/icon_file_reader.h"
#include "sources/module_bitmaps.h"
#include "sources/module_icons.h"

namespace glyph {

// A module's pictures, decoded; the module itself is already released again.
struct PreparedModule {
  std::exception_ptr failure;          // what loading threw: thrown again when added
  std::optional<std::string> refused;  // the module could not be loaded, and why
  PreparedModuleIcons icons;
  PreparedModuleBitmaps bitmaps;
};

struct PreparedFile {
  std::string path;
  std::variant<PreparedModule, PreparedIconFile, PreparedBitmapFile> contents;
};

// The module at path, loaded, its pictures decoded, and released again.
PreparedModule PrepareModule(const std::string& path);

// By the file's kind (see CGlyphcrateDoc::LoadFile). Makes no handle and throws nothing;
// may run on any thread.
PreparedFile PrepareFile(const std::string& path);

}  // namespace glyph
