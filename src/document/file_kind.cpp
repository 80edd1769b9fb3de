#include "document/file_kind.h"

#include <fcntl.h>

#include <array>
#include <cstdint>
#include <string>

#include "document/path_text.h"
#include "formats/file_content_kind.h"
#include "formats/images/icon_image_decoder.h"
#include "win32/files/posix_file.h"

namespace glyph {

FileKind KindOfPath(std::string_view path) {
  const std::string_view ext = PathExtension(path);
  if (ext == "bmp" || ext == "BMP" || ext == "dib" || ext == "DIB") return FileKind::BitmapFile;
  if (ext == "ico" || ext == "ICO") return FileKind::IconFile;
  if (ext == "png" || ext == "PNG") return FileKind::PngFile;
  if (ext == "cur" || ext == "CUR") return FileKind::CursorFile;
  if (ext == "ani" || ext == "ANI") return FileKind::AnimatedCursorFile;
  return FileKind::Module;
}

ExpectedModule ModuleNamedBy(std::string_view path) {
  const std::string_view ext = PathExtension(path);
  return ext == "res" || ext == "RES" ? ExpectedModule::ResourceFile : ExpectedModule::Any;
}

FileKind KindOfFile(std::string_view path) {
  const FileKind kind = KindOfPath(path);
  if (kind != FileKind::Module) return kind;
  // Opened as the readers open files, so that a fifo or a device is not waited on here: it is
  // left to the module reader, which refuses it with its reason.
  // Twelve bytes tell an animated cursor (RIFF, size, ACON); eight do for the others.
  std::array<uint8_t, 12> head{};
  PosixFile file(openRegularFile(std::string(path).c_str(), O_RDONLY));
  if (!file.valid()) return kind;
  const size_t read = readAll(file.get(), head);
  if (read < 8 || read > head.size()) return kind;
  const ByteView bytes(head.data(), read);
  if (isPngData(bytes)) return FileKind::PngFile;
  switch (KindOfContent(bytes)) {
    case ContentKind::CursorFile:
      return FileKind::CursorFile;
    case ContentKind::AnimatedCursorFile:
      return FileKind::AnimatedCursorFile;
    default:
      return kind;
  }
}

}  // namespace glyph
