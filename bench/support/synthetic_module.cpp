/*
 * Builds a 32-bit PE image in memory whose one section is a resource tree of icons and named icon
 * groups. It first computes the offset of each table, then allocates the zeroed buffer once and
 * fills in the headers, the directories and one leaf at a time. Tree offsets count from the start
 * of the section, and only the data entries hold RVAs.
 */
#include "support/synthetic_module.h"

#include <string>

#include "support/byte_builder.h"

namespace glyph::bench {
namespace {

constexpr uint32_t kHighBit = 0x80000000u;
// The same tree starts at 0x200 in the file and at kRva once mapped, so tree offset 0x20 is file
// offset 0x220 and RVA 0x1020.
constexpr size_t kTreeAt = 0x200;
constexpr uint32_t kRva = 0x1000;

using test::put16;
using test::put32;

}  // namespace

std::vector<uint8_t> syntheticModule(uint32_t icons, uint32_t iconsPerGroup, uint32_t payloadBytes) {
  // Rounds up, so 100 icons at 16 per group make 7 groups. iconsPerGroup must not be 0.
  const uint32_t groups = (icons + iconsPerGroup - 1) / iconsPerGroup;
  const uint32_t leaves = icons + groups;
  // Root (2 types), two name directories, one language directory and one data entry per
  // leaf, the group names, then the data.
  const size_t root = 0;
  // A directory is a 16-byte header and 8 bytes per entry. With 100 icons and 7 groups, iconNames
  // is 32, groupNames 848, languages 920 and dataEntries 3488.
  const size_t iconNames = root + 16 + 2 * 8;
  const size_t groupNames = iconNames + 16 + 8 * size_t{icons};
  const size_t languages = groupNames + 16 + 8 * size_t{groups};
  const size_t dataEntries = languages + (16 + 8) * size_t{leaves};
  const size_t strings = dataEntries + 16 * size_t{leaves};
  const size_t nameBytes = 2 + 2 * 12;  // "GROUP" and up to 7 digits, padded
  const size_t data = strings + nameBytes * groups;
  const size_t treeSize = data + size_t{payloadBytes} * leaves;

  std::vector<uint8_t> out(kTreeAt + treeSize, 0);
  put16(out, 0, 0x5A4D);
  put32(out, 0x3C, 0x80);
  put32(out, 0x80, 0x00004550);
  put16(out, 0x84, 0x014C);  // i386
  put16(out, 0x86, 1);       // one section
  put16(out, 0x94, 224);     // SizeOfOptionalHeader
  put16(out, 0x98, 0x10B);
  put32(out, 0x98 + 92, 16);
  put32(out, 0x98 + 96 + 16, kRva);  // resource directory, size left 0
  // The section header follows the 224-byte optional header and ends at 0x1A0, before the tree.
  const size_t section = 0x98 + 224;
  put32(out, section + 8, static_cast<uint32_t>(treeSize));
  put32(out, section + 12, kRva);
  put32(out, section + 16, static_cast<uint32_t>(treeSize));
  put32(out, section + 20, static_cast<uint32_t>(kTreeAt));

  auto at = [](size_t offset) { return kTreeAt + offset; };
  put16(out, at(root + 14), 2);
  put32(out, at(root + 16), 3);
  put32(out, at(root + 20), kHighBit | static_cast<uint32_t>(iconNames));
  put32(out, at(root + 24), 14);
  put32(out, at(root + 28), kHighBit | static_cast<uint32_t>(groupNames));
  // Numbered entries are counted at offset 14 and named ones at 12. Both fields are 16 bits wide,
  // which limits icons and groups to 65535 each.
  put16(out, at(iconNames + 14), icons);
  put16(out, at(groupNames + 12), groups);

  for (uint32_t leaf = 0; leaf < leaves; ++leaf) {
    const bool isIcon = leaf < icons;
    const size_t nameEntry = isIcon ? at(iconNames + 16 + 8 * size_t{leaf})
                                    : at(groupNames + 16 + 8 * size_t{leaf - icons});
    const size_t language = languages + 24 * size_t{leaf};
    if (isIcon) {
      put32(out, nameEntry, leaf + 1);
    } else {
      const size_t string = strings + nameBytes * (leaf - icons);
      const std::string text = "GROUP" + std::to_string(leaf - icons);
      // The string is a character count and UTF-16 units without a terminator: GROUP12 stores 7
      // and fills 16 of its 26 bytes.
      put16(out, at(string), static_cast<uint32_t>(text.size()));
      for (size_t i = 0; i < text.size(); ++i)
        put16(out, at(string + 2 + 2 * i), static_cast<uint8_t>(text[i]));
      put32(out, nameEntry, kHighBit | static_cast<uint32_t>(string));
    }
    // The high bit marks the offset as a subdirectory; the language entry below leaves it clear
    // because it points to a data entry.
    put32(out, nameEntry + 4, kHighBit | static_cast<uint32_t>(language));
    put16(out, at(language + 14), 1);
    put32(out, at(language + 16), 0x0409);
    const size_t entry = dataEntries + 16 * size_t{leaf};
    put32(out, at(language + 20), static_cast<uint32_t>(entry));
    const size_t payload = data + size_t{payloadBytes} * leaf;
    put32(out, at(entry), kRva + static_cast<uint32_t>(payload));
    put32(out, at(entry + 4), payloadBytes);
    // The payload is a byte pattern, for groups as for icons: leaf 2 holds 2, 3, 4 and so on,
    // wrapping after 255.
    for (size_t i = 0; i < payloadBytes; ++i) out[at(payload + i)] = static_cast<uint8_t>(leaf + i);
  }
  return out;
}

}  // namespace glyph::bench
