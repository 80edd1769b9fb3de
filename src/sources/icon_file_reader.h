#pragma once
// .ico files into ImageItems. A file that cannot be opened raises FileOpenError.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "formats/bytes/result.h"
#include "formats/images/dib.h"
#include "model/image_item_list.h"

namespace glyph {

// An icon file read and its images decoded, before any handle is made.
struct PreparedIconFile {
  struct Entry {
    uint32_t index = 0;
    ImageItem item;                             // everything but the handle
    std::string problem;                        // set: no picture, for this reason
    std::optional<Result<IconImage>> decoded;   // when there is no problem
    bool png = false;
  };
  std::string path;
  std::exception_ptr failure;        // what opening or reading threw: thrown again when added
  std::optional<std::string> refused;  // the directory cannot be read, and why
  std::vector<Entry> entries;          // in directory order, up to where reading stopped
  std::optional<std::string> stopped;  // reading gave up here (memory), and why
};

// Appends every image of the icon file to icons and the file's standard icon to
// standardIcons. True when at least one icon was appended; otherwise why, when given,
// receives the reason.
bool ReadIconFile(const std::string& path, ImageItemList& icons, ImageItemList& standardIcons,
                  std::string* why = nullptr);

// ReadIconFile in two steps. PrepareIconFile reads the file and decodes its images on all
// threads; it makes no handle, throws nothing, and may itself run on any thread.
// AddPreparedIconFile makes the handles and items in directory order and throws what
// reading threw, so that the two give exactly what ReadIconFile gives.
PreparedIconFile PrepareIconFile(const std::string& path);
bool AddPreparedIconFile(PreparedIconFile& prepared, ImageItemList& icons, ImageItemList& standardIcons,
                         std::string* why = nullptr);

}  // namespace glyph
