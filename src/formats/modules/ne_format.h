#pragma once
// The on-disk structures of a 16-bit NE module that the resource reader needs, under the
// field names of the format documentation, and one parse function per structure. The NE
// header stands where the DOS header's e_lfanew points, as the PE signature does in a PE
// module; the resource table lies at ne_rsrctab bytes from the NE header.
#include <cstdint>

#include "formats/bytes/byte_reader.h"

namespace glyph::ne {

inline constexpr uint16_t kNeSignature = 0x454E;  // "NE"
// Type and name ids with this bit set are numbers; without it, offsets of a name string.
inline constexpr uint16_t kIntegerId = 0x8000;

struct IMAGE_OS2_HEADER {
  uint16_t ne_magic;
  uint8_t ne_ver;
  uint8_t ne_rev;
  uint16_t ne_enttab;
  uint16_t ne_cbenttab;
  uint32_t ne_crc;
  uint16_t ne_flags;
  uint16_t ne_autodata;
  uint16_t ne_heap;
  uint16_t ne_stack;
  uint32_t ne_csip;
  uint32_t ne_sssp;
  uint16_t ne_cseg;
  uint16_t ne_cmod;
  uint16_t ne_cbnrestab;
  uint16_t ne_segtab;
  uint16_t ne_rsrctab;  // the resource table, from the start of this header
  uint16_t ne_restab;   // the resident-name table, which follows the resource table
  uint16_t ne_modtab;
  uint16_t ne_imptab;
  uint32_t ne_nrestab;
  uint16_t ne_cmovent;
  uint16_t ne_align;  // segment alignment; resources have their own shift in their table
  uint16_t ne_cres;
  uint8_t ne_exetyp;
  uint8_t ne_flagsothers;
  uint16_t ne_pretthunks;
  uint16_t ne_psegrefbytes;
  uint16_t ne_swaparea;
  uint16_t ne_expver;
};
static_assert(sizeof(IMAGE_OS2_HEADER) == 64);

// One type of the resource table; rtResourceCount NAMEINFO records follow it.
struct TYPEINFO {
  uint16_t rtTypeID;  // 0 ends the table
  uint16_t rtResourceCount;
  uint32_t rtReserved;
};
static_assert(sizeof(TYPEINFO) == 8);

struct NAMEINFO {
  uint16_t rnOffset;  // in alignment units from the start of the file
  uint16_t rnLength;  // in alignment units
  uint16_t rnFlags;
  uint16_t rnID;
  uint16_t rnHandle;
  uint16_t rnUsage;
};
static_assert(sizeof(NAMEINFO) == 12);

Result<IMAGE_OS2_HEADER> parseOs2Header(ByteReader& reader);
// The type id alone is read first: the table ends with a type id of 0 and nothing after it.
Result<TYPEINFO> parseTypeInfoRest(ByteReader& reader, uint16_t typeId);
Result<NAMEINFO> parseNameInfo(ByteReader& reader);

}  // namespace glyph::ne
