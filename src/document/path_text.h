#pragma once
// Small helpers on '/'-separated path texts.
#include <cstddef>
#include <string>
#include <string_view>

namespace glyph {

// The index just after the last '/', or 0 when there is none.
size_t FileNameOffset(std::string_view path);
// The text after the last '.' of the whole path (folders included); empty without a '.'.
std::string_view PathExtension(std::string_view path);
// path, with "." and defaultExtension appended when its file name has no '.' and it names
// no stream ("-", a device, a fifo, a socket: see IsStreamTarget).
std::string WithDefaultExtension(std::string path, std::string_view defaultExtension);

}  // namespace glyph
