#include "win32/files/system_error_text.h"

#include <cerrno>
#include <cstring>

namespace glyph {
namespace {

// Both forms of strerror_r: the GNU one gives the text, the POSIX one fills the buffer.
[[maybe_unused]] const char* ErrorTextOf(const char* text, const char* /*buffer*/) { return text; }
[[maybe_unused]] const char* ErrorTextOf(int result, const char* buffer) {
  return result == 0 ? buffer : "Unknown error";
}

}  // namespace

std::string SystemErrorText(int error) {
  char buffer[256] = {};
  return ErrorTextOf(::strerror_r(error, buffer, sizeof buffer), buffer);
}

bool IsOutOfSpace(int error) { return error == ENOSPC || error == EDQUOT; }

}  // namespace glyph
