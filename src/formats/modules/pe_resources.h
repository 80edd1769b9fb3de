#pragma once
// The resource records of a PE32 or PE32+ module: its headers, then the three levels of its
// resource tree (type, name, language) walked once, in the order the file lists them.
#include "formats/modules/pe_image.h"
#include "formats/modules/resource_record.h"

namespace glyph {

// Never fails: a module whose resource directory cannot be read simply has no resources;
// each broken part of the tree is left out alone and noted. Numbered types only.
ResourceList readPeResources(const PeImage& image);

struct PeModule {
  PeImage image;
  ResourceList resources;
};

// The module in file: refused, with the reason, when it is not a PE module or its headers
// are broken. The records' payloads are views into file.
Result<PeModule> readPeModule(ByteView file);

}  // namespace glyph
