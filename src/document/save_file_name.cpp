#include "document/save_file_name.h"

#include <string_view>

#include "document/path_text.h"
#include "formats/bytes/ascii_case.h"
#include "win32/files/in_place_file.h"

namespace glyph {
namespace {

// A format's own extension, or "dib", the other name of a bitmap file, in any case.
std::optional<OutputFormat> FormatOfExtension(std::string_view extension) {
  if (equalIgnoringAsciiCase(extension, "dib")) return OutputFormat::BitmapFile;
  return OutputFormatWithExtension(extension);
}

}  // namespace

SaveTarget SaveTargetFor(std::string typedPath, OutputFormat chosen) {
  if (IsStreamTarget(typedPath)) return {std::move(typedPath), chosen};
  const std::string_view name = std::string_view(typedPath).substr(FileNameOffset(typedPath));
  const bool hasDot = name.find('.') != std::string_view::npos;
  if (hasDot) {
    if (const std::optional<OutputFormat> named = FormatOfExtension(PathExtension(name))) {
      return {std::move(typedPath), *named};
    }
  }
  // "a." is a name whose extension was left to be chosen: no second dot.
  if (!hasDot || !name.ends_with('.')) typedPath += '.';
  typedPath += OutputFormatInfo(chosen).extension;
  return {std::move(typedPath), chosen};
}

OutputFormat ChosenType(std::span<const OutputFormat> types, size_t type) {
  if (types.empty()) return kDefaultOutputFormat;
  return type < types.size() ? types[type] : types.front();
}

}  // namespace glyph
