#pragma once
// Folder services: whether a path names a folder, creating one folder level, and the system
// folder that stands in for the platform's.
#include <string>
#include <string_view>

namespace glyph {

// True when path (with every final '/' removed) names an existing folder.
bool FolderExists(std::string_view path);
// Why path, taken as FolderExists takes it, names no existing folder: 0 when it names one,
// ENOTDIR when it names something else, otherwise what the system said (ENOENT,
// ENAMETOOLONG, EACCES, ...).
int FolderProblem(std::string_view path);
// True when path names a folder, or cannot be examined at all; false for anything else
// that exists. Drops skip such items.
bool IsFolderOrUnreadable(std::string_view path);
// Creates the one folder named by path (a final '/' allowed); fails when it exists already
// or its parent is missing.
bool CreateDirectory(std::string_view path);
// The system folder without a final '/': the first existing of $GLYPHCRATE_SYSTEM_DIR,
// $WINEPREFIX/drive_c/windows/system32, ~/.wine/drive_c/windows/system32 and the program's
// data folder (the last one also when none exists; see data_folder.h).
std::string GetSystemDirectory();

}  // namespace glyph
