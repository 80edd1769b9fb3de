#pragma once
// The on-disk structures of a PE module that the resource reader needs, under the field
// names of the format documentation, and one parse function per structure. Values are
// read field by field from a ByteReader; nothing is overlaid on file bytes.
#include <array>
#include <cstdint>

#include "formats/bytes/byte_reader.h"

namespace glyph::pe {

inline constexpr uint16_t kDosSignature = 0x5A4D;     // "MZ"
inline constexpr uint32_t kNtSignature = 0x00004550;  // "PE\0\0"
inline constexpr uint16_t kPe32Magic = 0x10B;
inline constexpr uint16_t kPe32PlusMagic = 0x20B;
inline constexpr uint32_t kResourceDirectoryIndex = 2;  // entry 2 of the data directory
inline constexpr uint32_t kMaxDataDirectories = 16;
inline constexpr uint32_t kHighBit = 0x80000000u;  // name is a string / entry is a directory

// Where NumberOfRvaAndSizes stands in the optional header; the data directory follows it.
inline constexpr uint32_t kPe32RvaCountOffset = 92;
inline constexpr uint32_t kPe32PlusRvaCountOffset = 108;
// The whole optional header of each magic: its fixed fields and sixteen data directories.
inline constexpr uint32_t kPe32OptionalHeaderSize = 224;
inline constexpr uint32_t kPe32PlusOptionalHeaderSize = 240;
// Where FileAlignment stands, the same in both layouts.
inline constexpr uint32_t kFileAlignmentOffset = 36;
// The loader reads section data in sectors of this size: a section's PointerToRawData is
// rounded down to it when FileAlignment is at least as large.
inline constexpr uint32_t kSectorSize = 512;

struct IMAGE_DOS_HEADER {
  uint16_t e_magic;
  std::array<uint16_t, 29> e_rest;  // e_cblp .. e_res2: not examined
  uint32_t e_lfanew;
};
static_assert(sizeof(IMAGE_DOS_HEADER) == 64);

struct IMAGE_FILE_HEADER {
  uint16_t Machine;
  uint16_t NumberOfSections;
  uint32_t TimeDateStamp;
  uint32_t PointerToSymbolTable;
  uint32_t NumberOfSymbols;
  uint16_t SizeOfOptionalHeader;
  uint16_t Characteristics;
};
static_assert(sizeof(IMAGE_FILE_HEADER) == 20);

struct IMAGE_DATA_DIRECTORY {
  uint32_t VirtualAddress;
  uint32_t Size;
};
static_assert(sizeof(IMAGE_DATA_DIRECTORY) == 8);

struct IMAGE_SECTION_HEADER {
  std::array<uint8_t, 8> Name;
  uint32_t VirtualSize;
  uint32_t VirtualAddress;
  uint32_t SizeOfRawData;
  uint32_t PointerToRawData;
  uint32_t PointerToRelocations;
  uint32_t PointerToLinenumbers;
  uint16_t NumberOfRelocations;
  uint16_t NumberOfLinenumbers;
  uint32_t Characteristics;
};
static_assert(sizeof(IMAGE_SECTION_HEADER) == 40);

struct IMAGE_RESOURCE_DIRECTORY {
  uint32_t Characteristics;
  uint32_t TimeDateStamp;
  uint16_t MajorVersion;
  uint16_t MinorVersion;
  uint16_t NumberOfNamedEntries;
  uint16_t NumberOfIdEntries;
};
static_assert(sizeof(IMAGE_RESOURCE_DIRECTORY) == 16);

struct IMAGE_RESOURCE_DIRECTORY_ENTRY {
  uint32_t Name;          // high bit: offset of a name string; otherwise the id in the low 16 bits
  uint32_t OffsetToData;  // high bit: offset of a subdirectory; otherwise of a data entry

  bool nameIsString() const { return (Name & kHighBit) != 0; }
  uint32_t nameOffset() const { return Name & ~kHighBit; }
  uint16_t id() const { return static_cast<uint16_t>(Name & 0xFFFF); }
  bool isDirectory() const { return (OffsetToData & kHighBit) != 0; }
  uint32_t targetOffset() const { return OffsetToData & ~kHighBit; }
};
static_assert(sizeof(IMAGE_RESOURCE_DIRECTORY_ENTRY) == 8);

struct IMAGE_RESOURCE_DATA_ENTRY {
  uint32_t OffsetToData;  // an RVA, not an offset into the resource directory
  uint32_t Size;
  uint32_t CodePage;
  uint32_t Reserved;
};
static_assert(sizeof(IMAGE_RESOURCE_DATA_ENTRY) == 16);

Result<IMAGE_DOS_HEADER> parseDosHeader(ByteReader& reader);
Result<IMAGE_FILE_HEADER> parseFileHeader(ByteReader& reader);
Result<IMAGE_DATA_DIRECTORY> parseDataDirectory(ByteReader& reader);
Result<IMAGE_SECTION_HEADER> parseSectionHeader(ByteReader& reader);
Result<IMAGE_RESOURCE_DIRECTORY> parseResourceDirectory(ByteReader& reader);
Result<IMAGE_RESOURCE_DIRECTORY_ENTRY> parseResourceDirectoryEntry(ByteReader& reader);
Result<IMAGE_RESOURCE_DATA_ENTRY> parseResourceDataEntry(ByteReader& reader);

}  // namespace glyph::pe
