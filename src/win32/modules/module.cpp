#include "win32/modules/module.h"

#include <limits>

#include "formats/modules/ne_resources.h"
#include "win32/files/posix_file.h"

namespace glyph {

Result<Module> Module::read(FileBytes owned, ByteView view) {
  auto format = detectModuleFormat(view);
  if (!format) return format.error();
  if (*format == ModuleFormat::Ne) {
    auto resources = readNeResources(view);
    if (!resources) return resources.error();
    return Module(std::move(owned), view.size(), std::nullopt, std::move(*resources));
  }
  auto pe = readPeModule(view);
  if (!pe) return pe.error();
  return Module(std::move(owned), view.size(), std::move(pe->image), std::move(pe->resources));
}

Result<Module> Module::open(const std::string& path) {
  auto bytes = readWholeFile(path, std::numeric_limits<size_t>::max());
  if (!bytes) return bytes.error();
  const ByteView view(bytes->data(), bytes->size());
  return read(std::move(*bytes), view);
}

Result<Module> Module::fromBytes(ByteView bytes) { return read({}, bytes); }

}  // namespace glyph
