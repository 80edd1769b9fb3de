#include "win32/modules/module.h"

namespace glyph {

Result<Module> Module::open(const std::string& path) {
  auto mapping = MappedFile::open(path);
  if (!mapping) return mapping.error();
  auto read = readPeModule(mapping->bytes());
  if (!read) return read.error();
  return Module(std::move(*mapping), std::move(*read));
}

Result<Module> Module::fromBytes(ByteView bytes) {
  auto read = readPeModule(bytes);
  if (!read) return read.error();
  return Module(std::nullopt, std::move(*read));
}

}  // namespace glyph
