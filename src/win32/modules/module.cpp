#include "win32/modules/module.h"

#include "formats/modules/ne_resources.h"

namespace glyph {

Result<Module> Module::read(std::optional<MappedFile> mapping, ByteView bytes) {
  auto format = detectModuleFormat(bytes);
  if (!format) return format.error();
  if (*format == ModuleFormat::Ne) {
    auto resources = readNeResources(bytes);
    if (!resources) return resources.error();
    return Module(std::move(mapping), std::nullopt, std::move(*resources));
  }
  auto pe = readPeModule(bytes);
  if (!pe) return pe.error();
  return Module(std::move(mapping), std::move(pe->image), std::move(pe->resources));
}

Result<Module> Module::open(const std::string& path) {
  auto mapping = MappedFile::open(path);
  if (!mapping) return mapping.error();
  const ByteView bytes = mapping->bytes();
  return read(std::move(*mapping), bytes);
}

Result<Module> Module::fromBytes(ByteView bytes) { return read(std::nullopt, bytes); }

}  // namespace glyph
