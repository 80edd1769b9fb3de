/*
 * Cuts one structure's bytes out of the caller's reader, which then stands behind them.
 */
#include "formats/modules/structure_fields.h"

#include <string>

namespace glyph {

Result<StructureFields> takeFields(ByteReader& reader, uint64_t size, const char* what) {
  // Noted first, so that the error gives the structure's start.
  const uint64_t at = reader.position();
  auto region = reader.bytes(size);
  if (!region) {
    return Error{ErrorCode::Truncated, std::string(what) + " at " + hexOffset(at) + ": " +
                                           std::to_string(size) + " bytes run past end of data"};
  }
  return StructureFields(*region);
}

}  // namespace glyph
