#include "win32/modules/module.h"

namespace glyph {

Result<Module> Module::open(const std::string& path) {
  auto mapping = MappedFile::open(path);
  if (!mapping) return mapping.error();
  auto image = PeImage::parse(mapping->bytes());
  if (!image) return Error{image.error().code, path + ": " + image.error().message};
  return Module(std::move(*mapping), std::move(*image));
}

Result<Module> Module::fromBytes(ByteView bytes) {
  auto image = PeImage::parse(bytes);
  if (!image) return image.error();
  return Module(std::nullopt, std::move(*image));
}

}  // namespace glyph
