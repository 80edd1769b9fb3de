#include "document/file_kind.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string>

#include "document/path_text.h"
#include "formats/file_content_kind.h"
#include "formats/images/icon_image_decoder.h"

namespace glyph {

FileKind KindOfPath(std::string_view path) {
  const std::string_view ext = PathExtension(path);
  if (ext == "bmp" || ext == "BMP" || ext == "dib" || ext == "DIB") return FileKind::BitmapFile;
  if (ext == "ico" || ext == "ICO") return FileKind::IconFile;
  if (ext == "png" || ext == "PNG") return FileKind::PngFile;
  if (ext == "cur" || ext == "CUR") return FileKind::CursorFile;
  return FileKind::Module;
}

FileKind KindOfFile(std::string_view path) {
  const FileKind kind = KindOfPath(path);
  if (kind != FileKind::Module) return kind;
  std::array<uint8_t, 8> head{};
  std::ifstream file{std::string(path), std::ios::binary};
  if (!file.read(reinterpret_cast<char*>(head.data()), head.size())) return kind;
  const ByteView bytes(head.data(), head.size());
  if (isPngData(bytes)) return FileKind::PngFile;
  return KindOfContent(bytes) == ContentKind::CursorFile ? FileKind::CursorFile : kind;
}

}  // namespace glyph
