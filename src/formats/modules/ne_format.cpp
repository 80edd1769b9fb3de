/*
 * Each parser takes its structure's whole size from the reader first, so a short input fails there
 * and the field reads after it need no checks. Those reads run front to back, so their order and
 * widths must match the stored layout.
 */
#include "formats/modules/ne_format.h"

#include "formats/modules/structure_fields.h"

namespace glyph::ne {

Result<IMAGE_OS2_HEADER> parseOs2Header(ByteReader& reader) {
  auto f = takeFields(reader, sizeof(IMAGE_OS2_HEADER), "NE header");
  if (!f) return f.error();
  IMAGE_OS2_HEADER h{};
  // Not checked here: readNeResources compares it with kNeSignature after the parse.
  h.ne_magic = f->u16();
  h.ne_ver = f->u8();
  h.ne_rev = f->u8();
  h.ne_enttab = f->u16();
  h.ne_cbenttab = f->u16();
  h.ne_crc = f->u32();
  h.ne_flags = f->u16();
  h.ne_autodata = f->u16();
  h.ne_heap = f->u16();
  h.ne_stack = f->u16();
  h.ne_csip = f->u32();
  h.ne_sssp = f->u32();
  h.ne_cseg = f->u16();
  h.ne_cmod = f->u16();
  h.ne_cbnrestab = f->u16();
  h.ne_segtab = f->u16();
  h.ne_rsrctab = f->u16();
  h.ne_restab = f->u16();
  h.ne_modtab = f->u16();
  h.ne_imptab = f->u16();
  h.ne_nrestab = f->u32();
  h.ne_cmovent = f->u16();
  h.ne_align = f->u16();
  h.ne_cres = f->u16();
  h.ne_exetyp = f->u8();
  h.ne_flagsothers = f->u8();
  h.ne_pretthunks = f->u16();
  h.ne_psegrefbytes = f->u16();
  h.ne_swaparea = f->u16();
  h.ne_expver = f->u16();
  return h;
}

Result<TYPEINFO> parseTypeInfoRest(ByteReader& reader, uint16_t typeId) {
  // The caller has already consumed the 2-byte type id, so 8 - 2 = 6 bytes are left to take.
  auto f = takeFields(reader, sizeof(TYPEINFO) - sizeof(uint16_t), "resource type record");
  if (!f) return f.error();
  TYPEINFO t{};
  t.rtTypeID = typeId;
  t.rtResourceCount = f->u16();
  t.rtReserved = f->u32();
  return t;
}

Result<NAMEINFO> parseNameInfo(ByteReader& reader) {
  auto f = takeFields(reader, sizeof(NAMEINFO), "resource name record");
  if (!f) return f.error();
  NAMEINFO n{};
  // Offset and length stay unscaled; the table's shift is applied later, so with shift 4 an
  // rnOffset of 0x10 means byte 0x100.
  n.rnOffset = f->u16();
  n.rnLength = f->u16();
  n.rnFlags = f->u16();
  n.rnID = f->u16();
  n.rnHandle = f->u16();
  n.rnUsage = f->u16();
  return n;
}

}  // namespace glyph::ne
