/*
 * Finishes a sound PE file first and then overwrites one 32-bit field per chosen image, so the
 * group directory still names every icon.
 */
#include "support/broken_modules.h"

#include "support/byte_builder.h"
#include "support/module_builder.h"
#include "support/pe_builder.h"

namespace glyph::test {

std::vector<uint8_t> moduleWithUnreadableIcons(const std::vector<uint8_t>& image, uint16_t good,
                                               uint16_t broken) {
  constexpr uint16_t kIcon = 3;
  constexpr uint16_t kGroupIcon = 14;
  const uint16_t total = static_cast<uint16_t>(good + broken);
  std::vector<PeResource> resources;
  std::vector<GroupIconEntry> entries;
  for (uint16_t id = 1; id <= total; ++id) {
    resources.push_back({kIcon, id, 0, image});
    entries.push_back(groupEntry(32, 32, 24, static_cast<uint32_t>(image.size()), id));
  }
  // Comes after the images so that they keep indexes 0 to total - 1 in the list.
  resources.push_back({kGroupIcon, uint16_t{1}, 0, groupIconDirectory(entries)});
  PeLayout layout;
  std::vector<uint8_t> file = buildPe(resources, {}, &layout);
  // Here id is a zero-based index, one below the icon's number: with good 2 and broken 1, only
  // index 2, icon 3, is changed.
  for (uint16_t id = good; id < total; ++id) put32(file, layout.dataEntries[id], 0x7FFF0000u);
  return file;
}

}  // namespace glyph::test
