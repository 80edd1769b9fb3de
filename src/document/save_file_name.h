#pragma once
// What a name typed into the save dialog stands for, given the file type chosen there.
#include <span>
#include <string>

#include "writers/output_format.h"

namespace glyph {

struct SaveTarget {
  std::string path;
  OutputFormat format = kDefaultOutputFormat;
};

// An extension that names a format ("a.ico", "b.PNG", "c.dib") keeps the name and decides the format,
// whatever type was chosen: what the user typed wins. Any other name (none, "icon.v2", "a.")
// takes the chosen type's extension and format. A stream or device keeps its name and is
// written in the chosen format.
SaveTarget SaveTargetFor(std::string typedPath, OutputFormat chosen);

// The format of the type at index type of a save dialog offering types, in filter order;
// the first when the index lies outside (a dialog that named no type).
OutputFormat ChosenType(std::span<const OutputFormat> types, size_t type);

}  // namespace glyph
