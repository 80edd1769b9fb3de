#include "document/file_kind.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string>

#include "document/path_text.h"
#include "formats/images/icon_image_decoder.h"

namespace glyph {

FileKind KindOfPath(std::string_view path) {
  const std::string_view ext = PathExtension(path);
  if (ext == "bmp" || ext == "BMP" || ext == "dib" || ext == "DIB") return FileKind::BitmapFile;
  if (ext == "ico" || ext == "ICO") return FileKind::IconFile;
  if (ext == "png" || ext == "PNG") return FileKind::PngFile;
  return FileKind::Module;
}

ExpectedModule ModuleNamedBy(std::string_view path) {
  const std::string_view ext = PathExtension(path);
  return ext == "res" || ext == "RES" ? ExpectedModule::ResourceFile : ExpectedModule::Any;
}

FileKind KindOfFile(std::string_view path) {
  const FileKind kind = KindOfPath(path);
  if (kind != FileKind::Module) return kind;
  std::array<uint8_t, 8> head{};
  std::ifstream file{std::string(path), std::ios::binary};
  if (!file.read(reinterpret_cast<char*>(head.data()), head.size())) return kind;
  return isPngData(ByteView(head.data(), head.size())) ? FileKind::PngFile : kind;
}

}  // namespace glyph
