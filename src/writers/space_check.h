#pragma once
// Whether the files a save command is about to write can fit where they go, asked once
// before the first is written: a save that cannot fit fails at once, with the figures,
// instead of failing file after file once the disk is full.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "writers/output_size.h"

namespace glyph {

// The bytes that new files in a folder may take, or nullopt when that is not known for certain
// (see win32/files/free_space.h, the real one).
using FreeSpaceProbe = std::function<std::optional<uint64_t>(const std::string& folder)>;

struct PlannedFile {
  std::string path;
  OutputBytes bytes;
};

struct SpaceShortfall {
  std::string path;    // the first file of the folder that has too little room
  std::string reason;  // "not enough space: would write 1.25 TiB, 2.9 GiB free"
};

// Sums the least bytes of the files of each folder (a stream or a device is written in
// place, and takes no room) and compares them with what probe says is free there. nullopt
// when every folder has room, or its room is not known.
std::optional<SpaceShortfall> FindSpaceShortfall(std::span<const PlannedFile> files,
                                                 const FreeSpaceProbe& probe);

}  // namespace glyph
