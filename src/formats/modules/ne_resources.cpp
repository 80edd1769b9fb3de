// The NE resource table: an alignment shift, then one type record per type, each followed by
// its name records, then a type id of 0; the text names of types and resources follow as
// length-prefixed strings. The table is read front to back once, so it cannot loop; every
// count is checked against the bytes the table has left before its records are read. A
// damaged record ends the table where it stands: the records before it are kept with the
// reason among the problems, and only a table that gives no record at all is refused.
#include "formats/modules/ne_resources.h"

#include <algorithm>
#include <string>

#include "formats/bytes/byte_reader.h"
#include "formats/modules/module_format.h"
#include "formats/modules/ne_format.h"
#include "formats/modules/pe_format.h"

namespace glyph {
namespace {

// Text names are found at 16-bit offsets from the table's start, and the resident-name table
// that follows it at a 16-bit offset from the NE header, so a table never spans more.
constexpr uint64_t kMaxTableBytes = 0x10000;
// Offsets and lengths are 16-bit counts of 2^shift bytes; from 16 on they would address
// more than the 32-bit file offsets of the format.
constexpr uint16_t kMaxAlignShift = 15;

Error malformed(std::string message) { return Error{ErrorCode::Malformed, std::move(message)}; }

// Names are stored in the code page of the system that wrote them; each byte is taken as
// the character of the same number (Latin-1), so every name becomes valid UTF-8.
std::string latin1ToUtf8(ByteView bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t c = bytes.data()[i];
    if (c < 0x80) {
      text.push_back(static_cast<char>(c));
    } else {
      text.push_back(static_cast<char>(0xC0 | (c >> 6)));
      text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return text;
}

class NeTableWalk {
 public:
  NeTableWalk(ByteView file, ByteView table, uint64_t tableAt)
      : file_(file), table_(table), tableAt_(tableAt) {}

  Result<ResourceList> run() {
    ByteReader reader(table_);
    auto shift = reader.u16le();
    if (!shift) return Error{ErrorCode::Truncated, where(0) + "no room for the alignment shift"};
    if (*shift > kMaxAlignShift)
      return malformed(where(0) + "alignment shift " + std::to_string(*shift) + " is 16 or more");
    shift_ = *shift;

    ResourceList list;
    // The walk stops at a damaged record; what came before it stays, unless that is nothing.
    auto endAt = [&list](Error damage) -> Result<ResourceList> {
      if (list.records.empty()) return damage;
      list.problems.stopWalk();
      list.problems.note(std::move(damage));
      return std::move(list);
    };
    for (;;) {
      const uint64_t at = reader.position();
      auto typeId = reader.u16le();
      if (!typeId)
        return endAt(Error{ErrorCode::Truncated, where(at) + "the table ends without its closing type 0"});
      if (*typeId == 0) return list;
      auto type = ne::parseTypeInfoRest(reader, *typeId);
      if (!type)
        return endAt(Error{ErrorCode::Truncated, where(at) + "type record runs past the end of the table"});
      const uint64_t claimed = uint64_t{type->rtResourceCount} * sizeof(ne::NAMEINFO);
      if (claimed > reader.remaining()) {
        return endAt(malformed(where(at) + "type record claims " + std::to_string(type->rtResourceCount) +
                               " resources, more than the table holds"));
      }
      // Types named by text are never asked for: only numbered types are read.
      const bool numbered = (*typeId & ne::kIntegerId) != 0;
      for (uint16_t i = 0; i < type->rtResourceCount; ++i) {
        auto info = ne::parseNameInfo(reader);
        if (!info) return info.error();  // cannot happen after the check above
        if (!numbered) continue;
        auto name = nameOf(info->rnID);
        if (!name) {  // a name outside the table: this resource alone is lost
          list.problems.note(name.error());
          continue;
        }
        ResourceRecord r = record(static_cast<uint16_t>(*typeId & ~ne::kIntegerId), std::move(*name), *info);
        if (!r.readable) {
          list.problems.note(Error{ErrorCode::OutOfRange,
                                   where(at) + "resource " + r.name.describe() + " lies outside the file"});
        }
        list.records.push_back(std::move(r));
      }
    }
  }

 private:
  std::string where(uint64_t offset) const {
    return "NE resource table at " + hexOffset(tableAt_ + offset) + ": ";
  }

  // A number, or a length-prefixed text at an offset from the table's start.
  Result<ResourceName> nameOf(uint16_t id) const {
    if ((id & ne::kIntegerId) != 0) return ResourceName::Number(static_cast<uint16_t>(id & ~ne::kIntegerId));
    if (!table_.contains(id, 1))
      return Error{ErrorCode::OutOfRange, where(id) + "name lies outside the table"};
    const uint8_t length = table_.data()[id];
    auto text = table_.subview(uint64_t{id} + 1, length, "resource name");
    if (!text) return text.error();
    return ResourceName::Text(latin1ToUtf8(*text));
  }

  ResourceRecord record(uint16_t type, ResourceName name, const ne::NAMEINFO& info) const {
    ResourceRecord r;
    r.type = type;
    r.name = std::move(name);
    const uint64_t unit = uint64_t{1} << shift_;
    const uint64_t start = uint64_t{info.rnOffset} << shift_;
    const uint64_t length = uint64_t{info.rnLength} << shift_;
    if (file_.contains(start, length)) {
      r.payload = file_.clamp(start, length);
      r.readable = true;
    } else if (start < file_.size() && start + length - file_.size() < unit) {
      // The last resource's padding to the alignment need not be stored.
      r.payload = file_.clamp(start, length);
      r.readable = true;
    }
    return r;
  }

  ByteView file_;
  ByteView table_;
  uint64_t tableAt_;
  uint16_t shift_ = 0;
};

}  // namespace

Result<ResourceList> readNeResources(ByteView file) {
  ByteReader reader(file);
  auto dos = pe::parseDosHeader(reader);
  if (!dos) return dos.error();
  if (dos->e_magic != pe::kDosSignature) return malformed(kNotAModule);
  const uint64_t headerAt = dos->e_lfanew;
  if (!reader.seek(headerAt)) {
    return Error{ErrorCode::OutOfRange,
                 "DOS header: e_lfanew " + hexOffset(headerAt) + " lies past end of file"};
  }
  auto header = ne::parseOs2Header(reader);
  if (!header) return header.error();
  if (header->ne_magic != ne::kNeSignature) return malformed("no NE signature at " + hexOffset(headerAt));

  // A module without resources has no table, or one of no bytes before the resident names.
  if (header->ne_rsrctab == 0 || header->ne_rsrctab == header->ne_restab) return ResourceList{};
  const uint64_t tableAt = headerAt + header->ne_rsrctab;
  if (tableAt >= file.size()) {
    return Error{ErrorCode::OutOfRange,
                 "NE resource table at " + hexOffset(tableAt) + " lies past end of file"};
  }
  uint64_t tableEnd = std::min<uint64_t>(file.size(), tableAt + kMaxTableBytes);
  if (header->ne_restab > header->ne_rsrctab)
    tableEnd = std::min<uint64_t>(tableEnd, headerAt + header->ne_restab);
  return NeTableWalk(file, file.clamp(tableAt, tableEnd - tableAt), tableAt).run();
}

}  // namespace glyph
