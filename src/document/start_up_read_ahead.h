#pragma once
// The file named when the window program starts, read and its pictures decoded ahead on a
// thread of its own while the window is being made, so that the first paint waits for the
// longer of the two rather than for both one after the other. The document's first load
// takes it when it loads that same file with the same room; it gives what reading the file
// then would have given, since decoding ahead is only a shortcut the load in order takes.
// Of a large module only the first screen's icons are decoded ahead: decoding them all
// would slow the window's own start, and the load shows the window (DocumentUi::
// ShowLoadSoFar) before it decodes the rest.
#include <cstdint>
#include <memory>
#include <string>

#include "document/files_read_ahead.h"

namespace glyph {

// About what the icons on a large screen take decoded (1920 by 1080 pixels, four bytes each).
inline constexpr uint64_t kFirstScreenIconBytes = uint64_t{1920} * 1080 * 4;

// Starts reading path (a full path, as the load will name it) ahead within room bytes of
// decoded pictures, and returns at once; of a module's icons, those past the first
// firstIconBytes are left to the load. A read ahead started before is dropped.
void StartReadingAhead(const std::string& path, uint64_t room,
                       uint64_t firstIconBytes = kFirstScreenIconBytes);

// The read ahead started for path with room, once it has finished; null when none was
// started for them. Whatever was started is handed over or dropped here, so that pictures
// nobody takes are not kept.
std::unique_ptr<FileReadAhead> TakeReadAhead(const std::string& path, uint64_t room);

}  // namespace glyph
