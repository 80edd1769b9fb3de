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

// Windows 10 and later keep most of a system module's pictures in SystemResources/NAME.mun
// beside the System32 folder, NAME being the module's file name. For the module at path:
// that file, found as the loader finds modules (each of the two names matched without
// regard to case), when it exists and is a regular file.
std::optional<std::string> systemResourcesModule(std::string_view path);

}  // namespace glyph
