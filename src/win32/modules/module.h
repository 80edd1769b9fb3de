#pragma once
// A loaded module: its mapping (or bytes the caller keeps alive), its headers and its
// resource table. Any Module that exists has sound headers; the handle API in
// module_loader.h hands them out as HMODULE.
#include <optional>
#include <string>

#include "formats/modules/module_format.h"
#include "formats/modules/pe_resources.h"
#include "formats/modules/resource_table.h"
#include "win32/modules/mapped_file.h"

namespace glyph {

class Module {
 public:
  // The file at path, mapped read-only. Refused, with the reason (without the path), when
  // the file cannot be opened, is not a PE or NE module, or has broken headers; broken
  // resources are left out of the table.
  static Result<Module> open(const std::string& path);
  // The same for bytes in memory, which must outlive the module.
  static Result<Module> fromBytes(ByteView bytes);

  ModuleFormat format() const { return pe_ ? ModuleFormat::Pe : ModuleFormat::Ne; }
  // The PE headers; only for a PE module.
  const PeImage& image() const { return *pe_; }
  const ResourceTable& resources() const { return resources_; }

 private:
  Module(std::optional<MappedFile> mapping, std::optional<PeImage> pe, ResourceList resources)
      : mapping_(std::move(mapping)), pe_(std::move(pe)), resources_(std::move(resources)) {}
  static Result<Module> read(std::optional<MappedFile> mapping, ByteView bytes);

  std::optional<MappedFile> mapping_;  // declared first: the views below point into it
  std::optional<PeImage> pe_;
  ResourceTable resources_;
};

}  // namespace glyph
