/*
 * Turns the bytes at a reader's position into PE structures, one function for each. A function
 * asks takeFields for the structure's full size at once, hands back its error if that fails, and
 * otherwise fills the fields in file order. Each u8, u16 or u32 call takes the next bytes, so the
 * order and widths of the assignments are the layout itself. Signatures, counts and offsets come
 * back as read; judging them is left to callers such as PeImage::parse.
 */
#include "formats/modules/pe_format.h"

#include "formats/modules/structure_fields.h"

namespace glyph::pe {

Result<IMAGE_DOS_HEADER> parseDosHeader(ByteReader& reader) {
  auto f = takeFields(reader, sizeof(IMAGE_DOS_HEADER), "DOS header");
  if (!f) return f.error();
  IMAGE_DOS_HEADER h{};
  h.e_magic = f->u16();
  // These 29 words must be consumed even though nothing examines them: 2 + 29 * 2 = 60, which is
  // where e_lfanew stands.
  for (auto& word : h.e_rest) word = f->u16();
  h.e_lfanew = f->u32();
  return h;
}

Result<IMAGE_FILE_HEADER> parseFileHeader(ByteReader& reader) {
  auto f = takeFields(reader, sizeof(IMAGE_FILE_HEADER), "COFF file header");
  if (!f) return f.error();
  IMAGE_FILE_HEADER h{};
  h.Machine = f->u16();
  h.NumberOfSections = f->u16();
  h.TimeDateStamp = f->u32();
  h.PointerToSymbolTable = f->u32();
  h.NumberOfSymbols = f->u32();
  h.SizeOfOptionalHeader = f->u16();
  h.Characteristics = f->u16();
  return h;
}

Result<IMAGE_DATA_DIRECTORY> parseDataDirectory(ByteReader& reader) {
  auto f = takeFields(reader, sizeof(IMAGE_DATA_DIRECTORY), "data directory entry");
  if (!f) return f.error();
  IMAGE_DATA_DIRECTORY d{};
  d.VirtualAddress = f->u32();
  d.Size = f->u32();
  return d;
}

Result<IMAGE_SECTION_HEADER> parseSectionHeader(ByteReader& reader) {
  auto f = takeFields(reader, sizeof(IMAGE_SECTION_HEADER), "section header");
  if (!f) return f.error();
  IMAGE_SECTION_HEADER s{};
  // The eight bytes are copied raw, and a name that fills them has no terminating zero.
  for (auto& c : s.Name) c = f->u8();
  s.VirtualSize = f->u32();
  s.VirtualAddress = f->u32();
  s.SizeOfRawData = f->u32();
  s.PointerToRawData = f->u32();
  s.PointerToRelocations = f->u32();
  s.PointerToLinenumbers = f->u32();
  s.NumberOfRelocations = f->u16();
  s.NumberOfLinenumbers = f->u16();
  s.Characteristics = f->u32();
  return s;
}

Result<IMAGE_RESOURCE_DIRECTORY> parseResourceDirectory(ByteReader& reader) {
  auto f = takeFields(reader, sizeof(IMAGE_RESOURCE_DIRECTORY), "resource directory");
  if (!f) return f.error();
  IMAGE_RESOURCE_DIRECTORY d{};
  d.Characteristics = f->u32();
  d.TimeDateStamp = f->u32();
  d.MajorVersion = f->u16();
  d.MinorVersion = f->u16();
  // The entries after the directory number the sum of both counts, up to 131070, so adding them
  // needs more than 16 bits.
  d.NumberOfNamedEntries = f->u16();
  d.NumberOfIdEntries = f->u16();
  return d;
}

Result<IMAGE_RESOURCE_DIRECTORY_ENTRY> parseResourceDirectoryEntry(ByteReader& reader) {
  auto f = takeFields(reader, sizeof(IMAGE_RESOURCE_DIRECTORY_ENTRY), "resource directory entry");
  if (!f) return f.error();
  IMAGE_RESOURCE_DIRECTORY_ENTRY e{};
  // The high bits stay in both values for the accessors to split: 0x80000010 means offset 0x10,
  // with the flag set.
  e.Name = f->u32();
  e.OffsetToData = f->u32();
  return e;
}

Result<IMAGE_RESOURCE_DATA_ENTRY> parseResourceDataEntry(ByteReader& reader) {
  auto f = takeFields(reader, sizeof(IMAGE_RESOURCE_DATA_ENTRY), "resource data entry");
  if (!f) return f.error();
  IMAGE_RESOURCE_DATA_ENTRY e{};
  e.OffsetToData = f->u32();
  e.Size = f->u32();
  e.CodePage = f->u32();
  e.Reserved = f->u32();
  return e;
}

}  // namespace glyph::pe
