#pragma once
// A loaded module: its bytes (read into memory it owns, or bytes the caller keeps alive), its
// headers and its resource table. The file is read whole when the module is loaded, so a
// file that changes or shrinks afterwards cannot reach what the module hands out. Any Module that exists has sound headers; the handle API in
// module_loader.h hands them out as HMODULE.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/modules/pe_resources.h"
#include "formats/modules/resource_table.h"

namespace glyph {

class Module {
 public:
  // The file at path, read whole. Refused, with the reason (without the path), when
  // the file cannot be opened, is not a PE module, or has broken headers; broken resources
  // are left out of the table.
  static Result<Module> open(const std::string& path);
  // The same for bytes in memory, which must outlive the module.
  static Result<Module> fromBytes(ByteView bytes);

  const PeImage& image() const { return image_; }
  const ResourceTable& resources() const { return resources_; }

 private:
  Module(std::vector<uint8_t> bytes, PeModule read)
      : bytes_(std::move(bytes)), image_(std::move(read.image)),
        resources_(std::move(read.resources)) {}

  // Declared first: the views below point into it. Moving a vector keeps its storage.
  std::vector<uint8_t> bytes_;
  PeImage image_;
  ResourceTable resources_;
};

}  // namespace glyph
