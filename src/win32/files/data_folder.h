#pragma once
// The program's own data folder (the sample module, the program's icon, the readme): in an
// installed tree it is share/glyphcrate beside the program's bin folder, wherever that tree
// was put; a program run from its build tree falls back to the build's data folder.
#include <string>
#include <string_view>

namespace glyph {

// The data folder for a program at executablePath, without a final '/':
// EXE_DIR/../share/glyphcrate when that folder exists, otherwise buildDataFolder.
std::string DataFolderFor(std::string_view executablePath, std::string_view buildDataFolder);

// The data folder of the running program (found through /proc/self/exe).
std::string ProgramDataFolder();

}  // namespace glyph
