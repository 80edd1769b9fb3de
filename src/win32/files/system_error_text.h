#pragma once
// The system's words for an error number, as the file services report them.
#include <string>

namespace glyph {

// The system's text for an error number (strerror), safe to call from any thread: files
// are read ahead on worker threads.
std::string SystemErrorText(int error);

// Whether error says that the file system has no room left for the user: the disk is full
// (ENOSPC) or the user's quota is used up (EDQUOT).
bool IsOutOfSpace(int error);

}  // namespace glyph
