#pragma once
// The system's words for an error number, as the file services report them.
#include <string>

namespace glyph {

// The system's text for an error number (strerror), safe to call from any thread: files
// are read ahead on worker threads.
std::string SystemErrorText(int error);

}  // namespace glyph
