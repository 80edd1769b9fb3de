// make_icon_library ICO ICL: writes a 16-bit NE icon library holding the images of an icon
// file as one icon group, for the tests that hand real files to outside programs.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "formats/bytes/byte_reader.h"
#include "formats/images/icon_file_format.h"
#include "formats/modules/resource_types.h"
#include "support/module_builder.h"
#include "support/ne_builder.h"

int main(int argc, char** argv) {
  using namespace glyph;
  using namespace glyph::test;
  if (argc != 3) {
    std::fputs("usage: make_icon_library ICO ICL\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  // The extra parentheses round the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const ByteView bytes(file.data(), file.size());
  ByteReader reader(bytes);
  // The same reader goes on to parse the entries in the loop below, so the directory header must
  // be taken from it first and nothing else may move it in between.
  auto dir = parseIconDir(reader);
  if (!dir) {
    std::fprintf(stderr, "make_icon_library: %s: %s\n", argv[1], dir.error().message.c_str());
    return 1;
  }
  std::vector<NeResource> resources;
  std::vector<GroupIconEntry> group;
  for (uint16_t i = 0; i < dir->idCount; ++i) {
    auto entry = parseIconDirEntry(reader);
    // An entry that fails to parse is turned into a failed image, so the one test below covers
    // both a bad entry and an image range that the file does not hold.
    auto image = entry ? bytes.subview(entry->dwImageOffset, entry->dwBytesInRes, "icon image")
                       : Result<ByteView>(entry.error());
    if (!image) {
      std::fprintf(stderr, "make_icon_library: %s: image %u cannot be read\n", argv[1], i);
      return 1;
    }
    // Ids start at 1, so entry 0 becomes image 1. The group entry and the RT_ICON resource must
    // carry the same id, since that is how a group finds its images.
    const auto id = static_cast<uint16_t>(i + 1);
    group.push_back(groupEntry(entry->bWidth, entry->bHeight, entry->wBitCount, entry->dwBytesInRes, id));
    resources.push_back({uint16_t{RT_ICON}, id,
                         std::vector<uint8_t>(image->data(), image->data() + image->size())});
  }
  resources.push_back({uint16_t{RT_GROUP_ICON}, uint16_t{1}, groupIconDirectory(group)});
  const std::vector<uint8_t> ne = buildNe(resources);
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(ne.data()), static_cast<std::streamsize>(ne.size()));
  return out ? 0 : 1;
}
