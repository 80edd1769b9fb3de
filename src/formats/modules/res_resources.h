#pragma once
// The entries of a compiled resource file (.res) as the same records a PE or NE module gives,
// in the order a linker gives the module's resource directory when it links the file: types,
// then names within a type, texts before numbers, texts in code-point order, numbers
// ascending. A name stored in several languages is one record: the neutral one (0) if present,
// otherwise the lowest language, which is the first in the linked directory. So a .res lists
// its pictures exactly as the module linked from it does. Types named by text ("PNG") are kept
// as records of their own, which the lookups by numbered type never reach.
#include "formats/bytes/byte_view.h"
#include "formats/modules/resource_record.h"

namespace glyph {

inline constexpr const char* kNotAResourceFile =
    "not a compiled resource file (it does not begin with the empty entry of one)";
inline constexpr const char* k16BitResourceFile = "a 16-bit compiled resource file, which is not read";

// Refused when file does not begin with the empty entry, or when its first entry after that
// is damaged. A damaged entry further on ends the walk: the entries before it are kept, with
// the reason among the problems; zeros from there to the end are padding, not damage. Each
// payload is a view into file.
Result<ResourceList> readResResources(ByteView file);

}  // namespace glyph
