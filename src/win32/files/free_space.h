#pragma once
// The room left for new files in a folder, asked of its file system before a save begins.
#include <cstdint>
#include <optional>
#include <string>

namespace glyph {

// The bytes that new files in folder may still take, when the file system can tell them for
// certain: statvfs's blocks available to the user (to a privileged user, the blocks kept back
// for one as well) times the block size. nullopt when the folder cannot be asked, or when its
// file system may store a file in fewer bytes than it holds (compression, deduplication, a
// network or user-space file system whose figures are another machine's guess): a save there
// is never refused for its size, and a lack of room shows only as its writes fail.
std::optional<uint64_t> FreeBytesIn(const std::string& folder);

}  // namespace glyph
