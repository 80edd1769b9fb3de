#include "document/file_kind.h"

#include "document/path_text.h"

namespace glyph {

FileKind KindOfPath(std::string_view path) {
  const std::string_view ext = PathExtension(path);
  if (ext == "bmp" || ext == "BMP" || ext == "dib" || ext == "DIB") return FileKind::BitmapFile;
  if (ext == "ico" || ext == "ICO") return FileKind::IconFile;
  return FileKind::Module;
}

}  // namespace glyph
