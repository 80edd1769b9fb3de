#pragma once
// Which kind of module a file is, from its DOS header and the signature that e_lfanew points
// to: "PE\0\0" for a 32- or 64-bit module, "NE" for a 16-bit one. Anything else is refused
// with the reason a user can act on: not a module at all, or a DOS program whose header
// names no Windows module behind it. A compiled resource file (.res) is read as a module too:
// it holds the same resources, before a linker has put them into one.
#include "formats/bytes/byte_view.h"

namespace glyph {

enum class ModuleFormat { Pe, Ne, Res };
// What a file's name leads its user to expect. It changes only the reason given when the
// content is of no format read here: a file named as a resource file is told that it is none.
enum class ExpectedModule { Any, ResourceFile };

inline constexpr const char* kNotAModule = "not a PE or NE module";
inline constexpr const char* kDosProgram = "a DOS program without a Windows header";

Result<ModuleFormat> detectModuleFormat(ByteView file, ExpectedModule expected = ExpectedModule::Any);

}  // namespace glyph
