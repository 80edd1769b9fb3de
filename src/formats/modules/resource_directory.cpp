/*
 * Resolves offsets within a resource region to tables, entries, names and data entries, and hands
 * failures back as errors. A table from readDirectoryTable keeps a view of its entries, which
 * readDirectoryEntry later parses one at a time by index. No state is kept between calls, so a
 * caller may follow offsets in whatever order it likes.
 */
#include "formats/modules/resource_directory.h"

#include "formats/bytes/byte_reader.h"
#include "formats/modules/utf16.h"

namespace glyph {
namespace {

constexpr uint64_t kEntryBytes = sizeof(pe::IMAGE_RESOURCE_DIRECTORY_ENTRY);

Result<ByteReader> readerAt(ByteView region, uint32_t offset, const char* what) {
  // An offset equal to the size passes: the reader then has nothing left, and the read that
  // follows reports the shortage.
  if (offset > region.size()) {
    return Error{ErrorCode::OutOfRange, std::string(what) + " at " + hexOffset(offset) +
                                            " lies past the end of the resource section"};
  }
  return ByteReader(region, offset);
}

}  // namespace

Result<ResourceDirectoryTable> readDirectoryTable(ByteView region, uint32_t offset) {
  auto reader = readerAt(region, offset, "resource directory");
  if (!reader) return reader.error();
  auto header = pe::parseResourceDirectory(*reader);
  if (!header) return header.error();
  ResourceDirectoryTable table;
  table.offset = offset;
  // Both counts are 16-bit, so the sum is at most 131070.
  table.entryCount = uint32_t{header->NumberOfNamedEntries} + header->NumberOfIdEntries;
  // The count is weighed against the bytes left before any entry is read.
  const uint64_t entryBytes = uint64_t{table.entryCount} * kEntryBytes;
  // With 3 entries of 8 bytes, 24 bytes must remain behind the header.
  if (entryBytes > reader->remaining()) {
    return Error{ErrorCode::Malformed, "resource directory at " + hexOffset(offset) + ": " +
                                           std::to_string(table.entryCount) + " entries need " +
                                           std::to_string(entryBytes) + " bytes, " +
                                           std::to_string(reader->remaining()) + " are left"};
  }
  auto entries = reader->bytes(entryBytes);
  if (!entries) return entries.error();
  table.entries = *entries;
  return table;
}

Result<pe::IMAGE_RESOURCE_DIRECTORY_ENTRY> readDirectoryEntry(const ResourceDirectoryTable& table,
                                                              uint32_t index) {
  // The view holds exactly entryCount entries, so an index below the count has all its bytes:
  // index 2 covers bytes 16 to 23.
  if (index >= table.entryCount) {
    return Error{ErrorCode::OutOfRange,
                 "resource directory at " + hexOffset(table.offset) + ": no entry " + std::to_string(index)};
  }
  ByteReader reader(table.entries, uint64_t{index} * kEntryBytes);
  return pe::parseResourceDirectoryEntry(reader);
}

Result<std::string> readNameString(ByteView region, uint32_t offset, uint32_t* unitCount) {
  auto reader = readerAt(region, offset, "resource name");
  if (!reader) return reader.error();
  auto length = reader->u16le();
  if (!length) {
    return Error{ErrorCode::Truncated,
                 "resource name at " + hexOffset(offset) + ": length runs past end of section"};
  }
  // The stored count is in units, not bytes: a count of 5 at offset 100 takes the 10 bytes from
  // 102 to 111.
  auto units = reader->bytes(uint64_t{*length} * 2);
  if (!units) {
    return Error{ErrorCode::Truncated, "resource name at " + hexOffset(offset) + ": " +
                                           std::to_string(*length) + " characters run past end of section"};
  }
  // Set only once the units are known to be there; on failure the caller's value stays as it was.
  if (unitCount != nullptr) *unitCount = *length;
  return utf16leToUtf8(*units);
}

Result<pe::IMAGE_RESOURCE_DATA_ENTRY> readDataEntry(ByteView region, uint32_t offset) {
  auto reader = readerAt(region, offset, "resource data entry");
  if (!reader) return reader.error();
  return pe::parseResourceDataEntry(*reader);
}

Result<ByteView> readPayload(const PeImage& image, const pe::IMAGE_RESOURCE_DATA_ENTRY& entry) {
  return image.map(entry.OffsetToData, entry.Size, "resource data");
}

}  // namespace glyph
