/*
 * Lays out a 16-bit NE module byte by byte: an MZ header, the NE header, the resource table with
 * its names, the resident names and last the aligned resource data. Fields whose values are not
 * known yet are written as 0 and patched once their targets have been placed. The positions noted
 * in NeLayout on the way drive this patching and also tell the caller where each part lies.
 */
#include "support/ne_builder.h"

#include <stdexcept>

namespace glyph::test {
namespace {

// The high bit marks a number: id 3 is stored as 0x8003. With the bit clear, the field is the
// offset of a text name.
constexpr uint16_t kIntegerId = 0x8000;
constexpr size_t kNeHeaderAt = 0x40;
constexpr size_t kNeHeaderSize = 64;

void align(std::vector<uint8_t>& out, size_t unit) {
  while (out.size() % unit != 0) out.push_back(0);
}

struct TypeGroup {
  NeName type;
  std::vector<size_t> members;  // indices into the resources
};

}  // namespace

std::vector<uint8_t> buildNe(const std::vector<NeResource>& resources, const NeOptions& options,
                             NeLayout* layout) {
  NeLayout local;
  // With no layout given, the positions go to a local one, because the patching below needs them
  // either way.
  NeLayout& at = layout != nullptr ? *layout : local;
  at = NeLayout{};
  at.nameRecords.assign(resources.size(), 0);
  at.nameStrings.assign(resources.size(), 0);
  at.payloads.assign(resources.size(), 0);

  std::vector<TypeGroup> types;
  for (size_t i = 0; i < resources.size(); ++i) {
    TypeGroup* group = nullptr;
    for (TypeGroup& t : types) {
      // Types keep the order of first appearance and gather members that are not adjacent: types
      // A, B, A give A with resources 0 and 2, then B with 1. A number and a text never compare
      // equal.
      if (t.type == resources[i].type) group = &t;
    }
    // The pointer goes into the vector, so it is valid only until the next type is added; it is
    // looked up anew for each resource.
    if (group == nullptr) group = &types.emplace_back(TypeGroup{resources[i].type, {}});
    group->members.push_back(i);
  }

  std::vector<uint8_t> out(kNeHeaderAt + kNeHeaderSize, 0);
  put16(out, 0, 0x5A4D);  // "MZ"
  put32(out, 0x3C, static_cast<uint32_t>(kNeHeaderAt));
  at.neHeader = kNeHeaderAt;
  put16(out, kNeHeaderAt, 0x454E);                                       // "NE"
  out[kNeHeaderAt + 2] = 5;                                              // linker version
  put16(out, kNeHeaderAt + 0x0C, 0x8000);                                // a library module
  put16(out, kNeHeaderAt + 0x22, static_cast<uint32_t>(kNeHeaderSize));  // no segments
  out[kNeHeaderAt + 0x36] = 2;                                           // Windows
  put16(out, kNeHeaderAt + 0x3E, 0x030A);                                // expected Windows version 3.10

  // The resource table: shift, type records with their name records, type 0, text names.
  at.resourceTable = out.size();
  put16(out, options.alignShift);
  struct Fixup {
    size_t field;
    std::string text;
  };
  std::vector<Fixup> texts;
  for (const TypeGroup& t : types) {
    at.typeRecords.push_back(out.size());
    if (const auto* number = std::get_if<uint16_t>(&t.type)) {
      put16(out, kIntegerId | *number);
    } else {
      // The texts follow the whole table, so their offsets are unknown here; the field's position
      // is kept for patching.
      texts.push_back({out.size(), std::get<std::string>(t.type)});
      put16(out, 0);
    }
    put16(out, static_cast<uint32_t>(t.members.size()));
    put32(out, 0);
    for (size_t index : t.members) {
      at.nameRecords[index] = out.size();
      put16(out, 0);       // offset, set below
      put16(out, 0);       // length, set below
      put16(out, 0x0C30);  // moveable, pure, discardable
      if (const auto* number = std::get_if<uint16_t>(&resources[index].name)) {
        put16(out, kIntegerId | *number);
      } else {
        texts.push_back({out.size(), std::get<std::string>(resources[index].name)});
        at.nameStrings[index] = out.size();  // replaced by the string's offset below
        put16(out, 0);
      }
      put32(out, 0);  // handle and usage: the loader's, 0 in the file
    }
  }
  at.terminator = out.size();
  put16(out, 0);
  for (const Fixup& f : texts) {
    // The length is stored in a single byte ahead of the text.
    if (f.text.size() > 255) throw std::invalid_argument("NE names hold at most 255 bytes");
    const size_t string = out.size();
    for (size_t i = 0; i < resources.size(); ++i) {
      // Finds the resource by the field position parked in nameStrings. Strings lie behind all
      // fields, so a value already replaced cannot match a later fixup, and the text of a type
      // matches none.
      if (at.nameStrings[i] == f.field) at.nameStrings[i] = string;
    }
    // Name offsets count from the start of the resource table, not from the NE header or the file.
    put16(out, f.field, static_cast<uint32_t>(string - at.resourceTable));
    out.push_back(static_cast<uint8_t>(f.text.size()));
    out.insert(out.end(), f.text.begin(), f.text.end());
  }
  out.push_back(0);  // the end of the names

  // The resident names (the module's own name, ordinal 0), then empty module-reference,
  // imported-name and entry tables.
  at.residentNames = out.size();
  const std::string moduleName = "FIXTURE";
  out.push_back(static_cast<uint8_t>(moduleName.size()));
  out.insert(out.end(), moduleName.begin(), moduleName.end());
  put16(out, 0);
  out.push_back(0);
  const size_t tablesEnd = out.size();
  put16(out, kNeHeaderAt + 0x24, static_cast<uint32_t>(at.resourceTable - kNeHeaderAt));
  put16(out, kNeHeaderAt + 0x26, static_cast<uint32_t>(at.residentNames - kNeHeaderAt));
  // These three tables are empty and so can share one position.
  put16(out, kNeHeaderAt + 0x28, static_cast<uint32_t>(tablesEnd - kNeHeaderAt));
  put16(out, kNeHeaderAt + 0x2A, static_cast<uint32_t>(tablesEnd - kNeHeaderAt));
  put16(out, kNeHeaderAt + 0x04, static_cast<uint32_t>(tablesEnd - kNeHeaderAt));
  // This offset counts from the start of the file, unlike the ones above, so kNeHeaderAt is not
  // subtracted.
  put32(out, kNeHeaderAt + 0x2C, static_cast<uint32_t>(tablesEnd));
  put16(out, kNeHeaderAt + 0x32, options.alignShift);  // segments share the alignment

  const size_t unit = size_t{1} << options.alignShift;
  for (const TypeGroup& t : types) {
    for (size_t index : t.members) {
      align(out, unit);
      const size_t start = out.size();
      const auto& data = resources[index].data;
      out.insert(out.end(), data.begin(), data.end());
      at.payloads[index] = start;
      // Lengths are rounded up to whole units: with shift 4, 20 bytes take 2 units, which a reader
      // sees as 32 bytes. A start of 0x200 is stored as 0x20.
      const size_t units = (data.size() + unit - 1) / unit;
      if ((start >> options.alignShift) > 0xFFFF || units > 0xFFFF) {
        throw std::invalid_argument("NE resource beyond what 16-bit units at this shift address");
      }
      put16(out, at.nameRecords[index] + 0, static_cast<uint32_t>(start >> options.alignShift));
      put16(out, at.nameRecords[index] + 2, static_cast<uint32_t>(units));
    }
  }
  // Without this padding the file can end before the stated length of the last resource does:
  // those 20 bytes would be followed by nothing, though 32 are claimed.
  if (options.padLastResource) align(out, unit);
  return out;
}

}  // namespace glyph::test
