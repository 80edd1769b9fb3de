#include "win32/modules/module.h"

#include <limits>

#include "win32/files/posix_file.h"

namespace glyph {

Result<Module> Module::open(const std::string& path) {
  auto bytes = readWholeFile(path, std::numeric_limits<size_t>::max());
  if (!bytes) return bytes.error();
  auto read = readPeModule(ByteView(bytes->data(), bytes->size()));
  if (!read) return read.error();
  return Module(std::move(*bytes), std::move(*read));
}

Result<Module> Module::fromBytes(ByteView bytes) {
  auto read = readPeModule(bytes);
  if (!read) return read.error();
  return Module({}, std::move(*read));
}

}  // namespace glyph
