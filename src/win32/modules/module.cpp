#include "win32/modules/module.h"

#include "formats/modules/ne_resources.h"

namespace glyph {

Result<Module> Module::read(std::optional<MappedFile> mapping, ByteView bytes) {
  auto format = detectModuleFormat(bytes);
  if (!format) return format.error();
  if (*format == ModuleFormat::Ne) {
    auto records = readNeResources(bytes);
    if (!records) return records.error();
    return Module(std::move(mapping), std::nullopt, ResourceTable::fromRecords(std::move(*records)));
  }
  auto image = PeImage::parse(bytes);
  if (!image) return image.error();
  ResourceTable resources = ResourceTable::read(*image);
  return Module(std::move(mapping), std::move(*image), std::move(resources));
}

Result<Module> Module::open(const std::string& path) {
  auto mapping = MappedFile::open(path);
  if (!mapping) return mapping.error();
  const ByteView bytes = mapping->bytes();
  auto module = read(std::move(*mapping), bytes);
  if (!module) return Error{module.error().code, path + ": " + module.error().message};
  return module;
}

Result<Module> Module::fromBytes(ByteView bytes) { return read(std::nullopt, bytes); }

}  // namespace glyph
