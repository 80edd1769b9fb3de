#include "document/path_text.h"

#include "win32/files/in_place_file.h"

namespace glyph {

size_t FileNameOffset(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

std::string_view PathExtension(std::string_view path) {
  const size_t dot = path.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
}

std::string WithDefaultExtension(std::string path, std::string_view defaultExtension) {
  // A stream or a device keeps its name: it is written in place, not made as a file.
  if (IsStreamTarget(path)) return path;
  const std::string_view name = std::string_view(path).substr(FileNameOffset(path));
  if (!name.empty() && name.find('.') == std::string_view::npos && !defaultExtension.empty()) {
    path += '.';
    path += defaultExtension;
  }
  return path;
}

}  // namespace glyph
