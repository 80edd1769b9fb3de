#include "formats/modules/pe_image.h"

#include <algorithm>
#include <string>

#include "formats/bytes/byte_reader.h"
#include "formats/modules/pe_format.h"

namespace glyph {
namespace {

Error malformed(std::string message) { return Error{ErrorCode::Malformed, std::move(message)}; }

}  // namespace

Result<PeImage> PeImage::parse(ByteView file) {
  ByteReader reader(file);
  auto dos = pe::parseDosHeader(reader);
  if (!dos) return dos.error();
  if (dos->e_magic != pe::kDosSignature) return malformed("DOS header: no MZ signature");

  if (!reader.seek(dos->e_lfanew)) {
    return Error{ErrorCode::OutOfRange,
                 "DOS header: e_lfanew " + hexOffset(dos->e_lfanew) + " lies past end of file"};
  }
  auto signature = reader.u32le();
  if (!signature)
    return Error{ErrorCode::Truncated,
                 "PE signature at " + hexOffset(dos->e_lfanew) + " runs past end of file"};
  if (*signature != pe::kNtSignature) return malformed("no PE signature at " + hexOffset(dos->e_lfanew));

  auto header = pe::parseFileHeader(reader);
  if (!header) return header.error();

  // The optional header is read by its magic, at the size that magic gives, whatever
  // SizeOfOptionalHeader says: as for the loader, that field only places the section table.
  // Files that the loader runs give it smaller than the header, down to 0 (the table then
  // lies over the header's later fields). Only what the file holds is read.
  const uint64_t optionalAt = reader.position();
  ByteReader magicField(file.clamp(optionalAt, 2));
  auto magic = magicField.u16le();
  if (!magic) {
    return Error{ErrorCode::Truncated,
                 "optional header at " + hexOffset(optionalAt) + ": the file ends before its magic"};
  }
  if (*magic != pe::kPe32Magic && *magic != pe::kPe32PlusMagic) {
    return Error{ErrorCode::Unsupported, "optional header: unknown magic " + hexOffset(*magic)};
  }

  PeImage image;
  image.is64_ = *magic == pe::kPe32PlusMagic;
  const ByteView optional = file.clamp(optionalAt, image.is64_ ? pe::kPe32PlusOptionalHeaderSize
                                                               : pe::kPe32OptionalHeaderSize);

  // Its fixed fields must be in the file, up to NumberOfRvaAndSizes; the data directory is
  // clamped to the entries that the header and the file have room for.
  const uint32_t countAt = image.is64_ ? pe::kPe32PlusRvaCountOffset : pe::kPe32RvaCountOffset;
  if (!optional.contains(countAt, sizeof(uint32_t))) {
    return Error{ErrorCode::Truncated, "optional header at " + hexOffset(optionalAt) + ": the file ends " +
                                           std::to_string(optional.size()) +
                                           " bytes into it, before the end of NumberOfRvaAndSizes"};
  }
  ByteReader opt(optional, pe::kFileAlignmentOffset);
  const uint32_t fileAlignment = opt.u32le().value();
  if (auto moved = opt.seek(countAt); !moved) return moved.error();
  const uint32_t declared = opt.u32le().value();
  const uint64_t room = opt.remaining() / sizeof(pe::IMAGE_DATA_DIRECTORY);
  const uint64_t directories = std::min<uint64_t>({declared, pe::kMaxDataDirectories, room});
  if (directories > pe::kResourceDirectoryIndex) {
    if (auto skipped = opt.skip(pe::kResourceDirectoryIndex * sizeof(pe::IMAGE_DATA_DIRECTORY)); !skipped) {
      return skipped.error();
    }
    auto resources = pe::parseDataDirectory(opt);
    if (!resources) return resources.error();
    image.resourceRva_ = resources->VirtualAddress;
  }
  // The loader reads a section from its PointerToRawData rounded down to a whole sector,
  // whatever larger FileAlignment the header gives; a smaller one (sections mapped as they
  // lie in the file) leaves the pointer as it is. SizeOfRawData counts from there.
  const uint32_t pointerMask = fileAlignment >= pe::kSectorSize ? ~(pe::kSectorSize - 1) : ~uint32_t{0};

  // The section table follows the optional header, whatever size that declares.
  const uint64_t tableAt = optionalAt + header->SizeOfOptionalHeader;
  const uint64_t tableBytes = uint64_t{header->NumberOfSections} * sizeof(pe::IMAGE_SECTION_HEADER);
  auto table = file.subview(tableAt, tableBytes, "section table");
  if (!table) return table.error();
  ByteReader sections(*table);
  image.sections_.reserve(header->NumberOfSections);
  for (unsigned i = 0; i < header->NumberOfSections; ++i) {
    auto s = pe::parseSectionHeader(sections);
    if (!s) return s.error();
    const uint64_t start = s->VirtualAddress;
    const uint64_t declaredSize = s->VirtualSize != 0 ? s->VirtualSize : s->SizeOfRawData;
    const uint64_t virtualSize = std::min<uint64_t>(declaredSize, (uint64_t{1} << 32) - start);
    // Bytes past SizeOfRawData exist only in memory, as zeros; they hold no resources.
    const uint64_t inFile = std::min<uint64_t>(s->SizeOfRawData, virtualSize);
    image.sections_.push_back(Section{start, virtualSize,
                                      file.clamp(s->PointerToRawData & pointerMask, inFile)});
  }
  std::stable_sort(image.sections_.begin(), image.sections_.end(),
                   [](const Section& a, const Section& b) { return a.virtualAddress < b.virtualAddress; });
  return image;
}

// Sections of a sound module do not overlap; where they do, the one that starts last at or
// below the address is taken.
const PeImage::Section* PeImage::sectionFor(uint32_t rva) const {
  auto after = std::upper_bound(sections_.begin(), sections_.end(), uint64_t{rva},
                                [](uint64_t value, const Section& s) { return value < s.virtualAddress; });
  if (after == sections_.begin()) return nullptr;
  const Section& s = *std::prev(after);
  if (rva - s.virtualAddress >= s.virtualSize) return nullptr;
  return &s;
}

Result<ByteView> PeImage::map(uint32_t rva, uint32_t size, const char* what) const {
  const Section* s = sectionFor(rva);
  if (s == nullptr) {
    return Error{ErrorCode::OutOfRange,
                 std::string(what) + ": RVA " + hexOffset(rva) + " lies in no section"};
  }
  const uint64_t offset = rva - s->virtualAddress;
  if (!s->data.contains(offset, size)) {
    return Error{ErrorCode::OutOfRange, std::string(what) + ": " + std::to_string(size) + " bytes at RVA " +
                                            hexOffset(rva) +
                                            " run past the end of its section's data in the file"};
  }
  return s->data.subview(offset, size, what);
}

Result<ByteView> PeImage::mapToSectionEnd(uint32_t rva, const char* what) const {
  const Section* s = sectionFor(rva);
  if (s == nullptr) {
    return Error{ErrorCode::OutOfRange,
                 std::string(what) + ": RVA " + hexOffset(rva) + " lies in no section"};
  }
  return s->data.tail(rva - s->virtualAddress, what);
}

}  // namespace glyph
