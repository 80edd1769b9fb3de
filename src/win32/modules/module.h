#pragma once
// A loaded module: its bytes (read into memory it owns, or bytes the caller keeps alive), its
// headers and its resource table. The file is read whole when the module is loaded, so a
// file that changes or shrinks afterwards cannot reach what the module hands out. Any Module
// that exists has sound headers; the handle API in module_loader.h hands them out as HMODULE.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/pixel_memory.h"
#include "formats/modules/module_format.h"
#include "formats/modules/pe_resources.h"
#include "formats/modules/resource_table.h"

namespace glyph {

class Module {
 public:
  // The file at path, read whole. Refused, with the reason (without the path), when the file
  // cannot be opened, is not a PE or NE module, or has broken headers; broken resources are
  // left out of the table.
  static Result<Module> open(const std::string& path);
  // The same for bytes in memory, which must outlive the module.
  static Result<Module> fromBytes(ByteView bytes);

  ModuleFormat format() const { return pe_ ? ModuleFormat::Pe : ModuleFormat::Ne; }
  // The PE headers; only for a PE module.
  const PeImage& image() const { return *pe_; }
  const ResourceTable& resources() const { return resources_; }
  // How many bytes the module's file holds.
  uint64_t fileSize() const { return fileSize_; }

 private:
  Module(FileBytes bytes, uint64_t fileSize, std::optional<PeImage> pe, ResourceList resources)
      : bytes_(std::move(bytes)), fileSize_(fileSize), pe_(std::move(pe)), resources_(std::move(resources)) {}
  // The module in view, whose bytes are owned (when they are bytes_) or the caller's.
  static Result<Module> read(FileBytes owned, ByteView view);

  // Declared first: the views below point into it. Moving a vector keeps its storage.
  FileBytes bytes_;
  uint64_t fileSize_ = 0;
  std::optional<PeImage> pe_;
  ResourceTable resources_;
};

}  // namespace glyph
