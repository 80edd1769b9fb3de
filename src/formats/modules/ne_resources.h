#pragma once
// The resource table of a 16-bit NE module (an .exe, a .dll, an .icl icon library) as the
// same records a PE module gives: in the order of the table, language 0 (NE has none), each
// payload a view into the file. Only numbered types are read, as for PE.
#include "formats/bytes/byte_view.h"
#include "formats/modules/resource_record.h"

namespace glyph {

// Refused when the headers are broken or the table runs past its end, has a shift of 16 or
// more, or claims more records than it holds. A broken resource fails alone: one whose text
// name lies outside the table is left out (and noted), one whose bytes lie outside the file
// is listed but not readable.
Result<ResourceList> readNeResources(ByteView file);

}  // namespace glyph
