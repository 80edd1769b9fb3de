// The walk over a .res file runs front to back once: every entry moves it on by at least the
// smallest header (32 bytes), so it cannot loop and visits at most one entry for every 32
// bytes of the file. The records are then put into the order of a linked module's directory.
#include "formats/modules/res_resources.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "formats/modules/res_format.h"

namespace glyph {
namespace {

struct Entry {
  ResourceName type = ResourceName::Number(0);
  ResourceName name = ResourceName::Number(0);
  uint16_t language = 0;
  ByteView payload;
};

// Texts before numbers, texts by their bytes (UTF-8, so in code-point order), numbers ascending.
int compareNames(const ResourceName& a, const ResourceName& b) {
  if (a.isNumber() != b.isNumber()) return a.isNumber() ? 1 : -1;
  if (a.isNumber()) return a.number() == b.number() ? 0 : (a.number() < b.number() ? -1 : 1);
  const int order = a.text().compare(b.text());
  return order == 0 ? 0 : (order < 0 ? -1 : 1);
}

bool linkedOrder(const Entry& a, const Entry& b) {
  if (const int type = compareNames(a.type, b.type); type != 0) return type < 0;
  if (const int name = compareNames(a.name, b.name); name != 0) return name < 0;
  return a.language < b.language;
}

ResourceRecord recordOf(Entry entry) {
  ResourceRecord r;
  if (entry.type.isNumber()) {
    r.type = entry.type.number();
  } else {
    r.typeText = entry.type.text();
  }
  r.name = std::move(entry.name);
  r.language = entry.language;
  r.readable = true;
  r.payload = entry.payload;
  return r;
}

// The entry's data, which begins right behind its header.
Result<ByteView> dataOf(ByteView file, uint64_t at, const res::EntryHeader& header) {
  const uint64_t dataAt = at + header.headerSize;
  if (!file.contains(dataAt, header.dataSize)) {
    return Error{ErrorCode::Truncated, "resource file entry at " + hexOffset(at) + ": " +
                                           std::to_string(header.dataSize) +
                                           " bytes of data run past the end of the file"};
  }
  return file.clamp(dataAt, header.dataSize);
}

bool zerosFrom(ByteView file, uint64_t at) {
  for (uint64_t i = at; i < file.size(); ++i) {
    if (file.data()[i] != 0) return false;
  }
  return true;
}

}  // namespace

Result<ResourceList> readResResources(ByteView file) {
  if (!res::beginsWithEmptyEntry(file)) {
    if (res::beginsAs16BitResourceFile(file)) return Error{ErrorCode::Unsupported, k16BitResourceFile};
    return Error{ErrorCode::Malformed, kNotAResourceFile};
  }
  ResourceList list;
  std::vector<Entry> entries;
  uint64_t at = 0;
  while (at < file.size()) {
    auto header = res::parseEntryHeader(file, at);
    Result<ByteView> data = header ? dataOf(file, at, *header) : Result<ByteView>(header.error());
    if (!data) {
      // Zeros to the end are taken for padding behind the last entry, not for damage.
      if (zerosFrom(file, at)) break;
      // A damaged entry ends the walk; what came before it stays, unless that is nothing.
      if (entries.empty()) return data.error();
      list.problems.stopWalk();
      list.problems.note(data.error());
      break;
    }
    // Type 0 marks an empty entry, such as the one that opens the file: no resource.
    if (!(header->type.isNumber() && header->type.number() == 0)) {
      entries.push_back(Entry{std::move(header->type), std::move(header->name), header->languageId, *data});
    }
    at = res::nextEntryOffset(at, *header);
  }

  std::stable_sort(entries.begin(), entries.end(), linkedOrder);
  // The first of each name is its lowest language, 0 (neutral) when it has one.
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [](const Entry& a, const Entry& b) {
                              return a.type == b.type && a.name == b.name;
                            }),
                entries.end());
  list.records.reserve(entries.size());
  for (Entry& entry : entries) list.records.push_back(recordOf(std::move(entry)));
  return list;
}

}  // namespace glyph
