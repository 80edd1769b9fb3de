/*
 * Builds a PE image in memory in two passes. The first groups the resources into a tree of types,
 * names and languages and gives its parts their offsets, so that the second can write pointers to
 * parts that come later. The second fills a zeroed buffer sized from those offsets: headers,
 * section table, then tree and payloads. Fields left unwritten are therefore zero. The layout is
 * filled along the way and handed to the caller last.
 */
#include "support/pe_builder.h"

#include <algorithm>

namespace glyph::test {
namespace {

// Headers and section table have to end before 0x200, where .rsrc begins. With the larger optional
// header and two sections they do: 0x80 + 4 + 20 + 240 + 2 * 40 = 0x1D8.
constexpr size_t kPeHeaderAt = 0x80;
constexpr size_t kSectionDataAt = 0x200;
constexpr size_t kFileAlignment = 0x200;
// In a name field this bit marks a string offset instead of a number; in an entry's second field
// it marks a subdirectory instead of a data entry.
constexpr uint32_t kHighBit = 0x80000000u;

struct NameNode {
  PeName name;
  std::vector<size_t> resources;  // indices into the input, one per language
  size_t directory = 0;           // tree offset of the language directory
  size_t string = 0;              // tree offset of the name string, if text
};

struct TypeNode {
  PeName type;
  std::vector<NameNode> names;
  size_t directory = 0;
  size_t string = 0;
};

bool isText(const PeName& name) { return std::holds_alternative<std::u16string>(name); }

// Rounds up to a multiple of to, which must not be 0: align(0x201, 0x200) gives 0x400, and an
// exact multiple stays as it is.
size_t align(size_t value, size_t to) { return (value + to - 1) / to * to; }

// Linear searches keep types and names in order of first appearance. Resources given as (3, 1),
// (14, 1), (3, 2) become type 3 with names 1 and 2, then type 14 with name 1. Equal type and name
// pairs share a node and add a language to it, even when the language repeats.
std::vector<TypeNode> groupByTypeAndName(const std::vector<PeResource>& resources) {
  std::vector<TypeNode> types;
  for (size_t i = 0; i < resources.size(); ++i) {
    const PeResource& r = resources[i];
    auto type = std::find_if(types.begin(), types.end(), [&](const TypeNode& t) { return t.type == r.type; });
    if (type == types.end()) type = types.insert(types.end(), TypeNode{r.type, {}, 0, 0});
    auto name = std::find_if(type->names.begin(), type->names.end(),
                             [&](const NameNode& n) { return n.name == r.name; });
    if (name == type->names.end()) name = type->names.insert(type->names.end(), NameNode{r.name, {}, 0, 0});
    name->resources.push_back(i);
  }
  return types;
}

// The length prefix counts code units, not bytes, and no terminator follows: MAIN takes 2 + 8 = 10
// bytes.
void putName(std::vector<uint8_t>& out, size_t at, const std::u16string& text) {
  put16(out, at, static_cast<uint16_t>(text.size()));
  for (size_t i = 0; i < text.size(); ++i) put16(out, at + 2 + 2 * i, static_cast<uint16_t>(text[i]));
}

// A directory header and its entries; each entry's name is a number or a string offset.
template <class Node, class Target>
void putDirectory(std::vector<uint8_t>& out, size_t at, const std::vector<Node>& nodes,
                  const PeName Node::*name, Target target) {
  uint16_t named = 0;
  for (const Node& n : nodes) named = static_cast<uint16_t>(named + (isText(n.*name) ? 1 : 0));
  put16(out, at + 12, named);
  put16(out, at + 14, static_cast<uint16_t>(nodes.size() - named));
  for (size_t i = 0; i < nodes.size(); ++i) {
    const size_t entry = at + 16 + 8 * i;
    target(nodes[i], entry);
  }
}

}  // namespace

std::vector<uint8_t> buildPe(const std::vector<PeResource>& resources, const PeOptions& options,
                             PeLayout* layoutOut) {
  PeLayout layout;
  std::vector<TypeNode> types = groupByTypeAndName(resources);

  // Pass 1: where each part of the tree goes, as offsets from the root.
  size_t at = 16 + 8 * types.size();
  // A directory takes 16 bytes plus 8 per entry, and a whole level is placed before the next. One
  // resource alone gives the root 0 to 24, its name directory 24 to 48, its language directory 48
  // to 72 and its data entry 72 to 88.
  for (TypeNode& t : types) {
    t.directory = at;
    at += 16 + 8 * t.names.size();
  }
  for (TypeNode& t : types) {
    for (NameNode& n : t.names) {
      n.directory = at;
      at += 16 + 8 * n.resources.size();
    }
  }
  std::vector<size_t> dataEntry(resources.size());
  for (const TypeNode& t : types) {
    for (const NameNode& n : t.names) {
      for (size_t r : n.resources) {
        dataEntry[r] = at;
        at += 16;
      }
    }
  }
  for (TypeNode& t : types) {
    if (isText(t.type)) {
      t.string = at;
      at += align(2 + 2 * std::get<std::u16string>(t.type).size(), 2);
    }
    for (NameNode& n : t.names) {
      if (isText(n.name)) {
        n.string = at;
        at += align(2 + 2 * std::get<std::u16string>(n.name).size(), 2);
      }
    }
  }
  // The data: behind the tree, or at the start of a section of its own.
  const size_t treeEnd = align(at, 8);
  // Payload offsets count from the start of the section that holds them, so they restart at 0 in a
  // separate one.
  at = options.payloadsInOwnSection ? 0 : treeEnd;
  std::vector<size_t> payload(resources.size());
  for (size_t r = 0; r < resources.size(); ++r) {
    at = align(at, 8);
    payload[r] = at;
    at += resources[r].data.size();
  }
  const size_t rsrcSize = options.payloadsInOwnSection ? treeEnd : at;
  const size_t dataSize = options.payloadsInOwnSection ? at : 0;
  // A second section starts on a whole 512 bytes of the file, as FileAlignment says.
  const size_t dataAt = kSectionDataAt + align(rsrcSize, kFileAlignment);
  const uint16_t sectionCount = options.payloadsInOwnSection ? 2 : 1;
  // The next free page after .rsrc: with sectionRva 0x1000 and 0x58 bytes of .rsrc this is 0x2000.
  // Without a second section it still serves as the end of the image, as dataSize is then 0.
  const uint32_t dataRva = options.sectionRva + static_cast<uint32_t>(align(rsrcSize, 0x1000));

  // Pass 2: the headers, then the tree.
  const size_t optionalSize = options.is64 ? 240 : 224;
  layout.peHeader = kPeHeaderAt;
  layout.fileHeader = kPeHeaderAt + 4;
  layout.optionalHeader = layout.fileHeader + 20;
  const uint16_t declaredOptionalSize =
      options.sizeOfOptionalHeader.value_or(static_cast<uint16_t>(optionalSize));
  layout.sectionTable = layout.optionalHeader + declaredOptionalSize;
  layout.resourceBase = kSectionDataAt;
  layout.resourceRva = options.sectionRva;
  layout.payloadSectionRva = options.payloadsInOwnSection ? dataRva : options.sectionRva;
  std::vector<uint8_t> out(options.payloadsInOwnSection ? dataAt + dataSize : kSectionDataAt + rsrcSize, 0);

  put16(out, 0, 0x5A4D);
  put32(out, 0x3C, static_cast<uint32_t>(kPeHeaderAt));
  put32(out, layout.peHeader, 0x00004550);
  const uint16_t machine = options.machine != 0 ? options.machine : (options.is64 ? 0x8664 : 0x014C);
  put16(out, layout.fileHeader, machine);
  put16(out, layout.fileHeader + 2, sectionCount);
  put16(out, layout.fileHeader + 16, declaredOptionalSize);
  put16(out, layout.fileHeader + 18, options.is64 ? 0x2022 : 0x2102);

  const size_t o = layout.optionalHeader;
  put16(out, o, options.is64 ? 0x20B : 0x10B);
  put32(out, o + 32, 0x1000);  // SectionAlignment
  put32(out, o + 36, static_cast<uint32_t>(kFileAlignment));
  put32(out, o + 56, static_cast<uint32_t>(align(dataRva + dataSize, 0x1000)));  // SizeOfImage
  put32(out, o + 60, static_cast<uint32_t>(kSectionDataAt));                     // SizeOfHeaders
  put16(out, o + 68, 2);                                                         // Subsystem: GUI
  // The fields written above sit at the same offsets in both formats; from here PE32+ is 16 bytes
  // further on. The resource entry comes after the 4-byte count and two 8-byte entries, at 112 or
  // 128.
  const size_t countAt = o + (options.is64 ? 108 : 92);
  put32(out, countAt, options.numberOfRvaAndSizes);
  layout.resourceDirectoryEntry = countAt + 4 + 2 * 8;
  put32(out, layout.resourceDirectoryEntry, options.sectionRva);
  put32(out, layout.resourceDirectoryEntry + 4,
        options.resourceSize == ~0u ? static_cast<uint32_t>(rsrcSize) : options.resourceSize);

  auto putSection = [&](size_t s, const char* name, size_t size, uint32_t rva, size_t fileOffset) {
    // Shorter names are padded by the buffer's zeros. at() throws if a large declared optional
    // header size puts the table outside the file.
    for (size_t i = 0; i < 8 && name[i] != 0; ++i) out.at(s + i) = static_cast<uint8_t>(name[i]);
    put32(out, s + 8, static_cast<uint32_t>(size));         // VirtualSize
    put32(out, s + 12, rva);                                // VirtualAddress
    put32(out, s + 16, static_cast<uint32_t>(size));        // SizeOfRawData
    put32(out, s + 20, static_cast<uint32_t>(fileOffset));  // PointerToRawData
    put32(out, s + 36, 0x40000040);                         // initialised data, readable
  };
  // This has to follow the optional header's fields: a smaller declared size makes the two
  // overlap, and the section table must win.
  putSection(layout.sectionTable, ".rsrc", rsrcSize, options.sectionRva, kSectionDataAt);
  if (options.payloadsInOwnSection) {
    putSection(layout.sectionTable + 40, ".rdata", dataSize, dataRva, dataAt);
  }
  // The same payload offset is added to a file position and to a virtual address. With default
  // options an offset of 88 gives 0x258 in the file and 0x1058 in memory.
  const size_t payloadBase = options.payloadsInOwnSection ? dataAt : kSectionDataAt;
  const uint32_t payloadRva = layout.payloadSectionRva;

  const size_t base = kSectionDataAt;
  auto nameField = [](const PeName& n, size_t string) {
    return isText(n) ? kHighBit | static_cast<uint32_t>(string) : std::get<uint16_t>(n);
  };
  layout.root = base;
  putDirectory(out, base, types, &TypeNode::type, [&](const TypeNode& t, size_t entry) {
    put32(out, entry, nameField(t.type, t.string));
    put32(out, entry + 4, kHighBit | static_cast<uint32_t>(t.directory));
  });
  for (const TypeNode& t : types) {
    layout.typeDirectories.push_back(base + t.directory);
    putDirectory(out, base + t.directory, t.names, &NameNode::name, [&](const NameNode& n, size_t entry) {
      put32(out, entry, nameField(n.name, n.string));
      put32(out, entry + 4, kHighBit | static_cast<uint32_t>(n.directory));
    });
    if (isText(t.type)) putName(out, base + t.string, std::get<std::u16string>(t.type));
  }
  // Sized up front because the loop below visits tree order but stores by input position.
  layout.dataEntries.resize(resources.size());
  layout.nameStrings.resize(resources.size());
  layout.payloads.resize(resources.size());
  for (const TypeNode& t : types) {
    for (const NameNode& n : t.names) {
      const size_t d = base + n.directory;
      layout.languageDirectories.push_back(d);
      put16(out, d + 14, static_cast<uint16_t>(n.resources.size()));
      for (size_t i = 0; i < n.resources.size(); ++i) {
        const size_t r = n.resources[i];
        put32(out, d + 16 + 8 * i, resources[r].language);
        put32(out, d + 16 + 8 * i + 4, static_cast<uint32_t>(dataEntry[r]));
        layout.dataEntries[r] = base + dataEntry[r];
        layout.nameStrings[r] = isText(n.name) ? base + n.string : 0;
        layout.payloads[r] = payloadBase + payload[r];
        // Unlike the tree's other offsets, which count from the root, this is a virtual address; a
        // reader has to map it back through the section table.
        put32(out, base + dataEntry[r], payloadRva + static_cast<uint32_t>(payload[r]));
        put32(out, base + dataEntry[r] + 4, static_cast<uint32_t>(resources[r].data.size()));
        std::copy(resources[r].data.begin(), resources[r].data.end(),
                  out.begin() + static_cast<std::ptrdiff_t>(payloadBase + payload[r]));
      }
      if (isText(n.name)) putName(out, base + n.string, std::get<std::u16string>(n.name));
    }
  }
  if (layoutOut != nullptr) *layoutOut = std::move(layout);
  return out;
}

}  // namespace glyph::test
