#pragma once
// File names are case-sensitive here, unlike on the platform the program was written for.
#include <optional>
#include <string>
#include <string_view>

#include "formats/bytes/result.h"

namespace glyph {

// The path itself when it exists. Otherwise the one entry of the same folder whose name
// equals the last component without regard to ASCII case; none when no entry or several
// entries match (which of several was meant cannot be known).
std::optional<std::string> resolveModulePath(std::string_view path);
// The same, with the reason when no path is found.
Result<std::string> findModulePath(std::string_view path);

}  // namespace glyph
