/*
 * Makes compact inputs that ask a reader for far more work than their size suggests. The picture
 * makers take the dimensions to declare and keep the encoded pixels tiny or highly compressible.
 * Several module makers let many names lead to one payload: buildPe first writes one-byte
 * placeholders, then shareOnePayload redirects their data entries with the help of the layout.
 * Resource files store data right behind its header, so their makers repeat the bytes instead.
 */
#include "support/resource_bombs.h"

#include "support/byte_builder.h"
#include "support/pe_builder.h"
#include "support/png_encoder.h"
#include "support/res_builder.h"

namespace glyph::test {
namespace {

constexpr uint16_t kBitmap = 2;
constexpr uint16_t kIcon = 3;
constexpr uint16_t kGroupIcon = 14;

// Points the data entries of resources [from, to) at the payload of resource `shared`.
void shareOnePayload(std::vector<uint8_t>& file, const PeLayout& layout, size_t shared, size_t from,
                     size_t to) {
  // A data entry starts with address and size; copying both makes the resources overlap
  // completely. The placeholders' own bytes stay in the file, unreferenced.
  const uint32_t rva = get32(file, layout.dataEntries[shared]);
  const uint32_t size = get32(file, layout.dataEntries[shared] + 4);
  for (size_t r = from; r < to; ++r) {
    put32(file, layout.dataEntries[r], rva);
    put32(file, layout.dataEntries[r] + 4, size);
  }
}

// An icon group directory of `entries` entries, each naming image 1 (32x32) at its full length.
std::vector<uint8_t> groupDirectory(const std::vector<uint8_t>& image, uint16_t entries) {
  // The header takes 6 bytes and an entry 14, so 100 entries make 1406 bytes. An entry's last
  // field is the icon's resource number, which has to match an icon in the same module.
  std::vector<uint8_t> directory;
  put16(directory, 0);
  put16(directory, 1);
  put16(directory, entries);
  for (uint16_t e = 0; e < entries; ++e) {
    directory.insert(directory.end(), {32, 32, 0, 0});
    put16(directory, 1);
    put16(directory, 32);
    put32(directory, static_cast<uint32_t>(image.size()));
    put16(directory, 1);
  }
  return directory;
}

}  // namespace

// Produces 40 + 1024 + 2 = 1066 bytes whatever the dimensions, since the pixel stream ends before
// it encodes a pixel.
std::vector<uint8_t> rle8Bomb(int32_t width, int32_t height) {
  std::vector<uint8_t> out;
  const uint32_t stream = 2;
  put32(out, 40);
  put32(out, static_cast<uint32_t>(width));
  put32(out, static_cast<uint32_t>(height));
  put16(out, 1);
  put16(out, 8);
  put32(out, 1);  // BI_RLE8
  put32(out, stream);
  put32(out, 0);
  put32(out, 0);
  put32(out, 0);  // the full palette of 256 entries
  put32(out, 0);
  for (int i = 0; i < 256; ++i) put32(out, static_cast<uint32_t>(i * 0x010101));
  out.push_back(0);  // end of bitmap
  out.push_back(1);
  return out;
}

std::vector<uint8_t> greyPngBomb(uint32_t width, uint32_t height) {
  PngPicture picture;
  picture.width = width;
  picture.height = height;
  picture.colourType = 0;  // grey
  picture.bitDepth = 1;
  // Rows are rounded up to whole bytes, so a width of 9 takes 2. The full raster is held in memory
  // here; its zeros compress well.
  picture.rows.assign(height, std::vector<uint8_t>((width + 7) / 8, 0));
  picture.compressionLevel = 9;
  return encodePng(picture);
}

// Resource 0 carries the real bitmap and the rest are redirected to it, so names must be at least
// 1.
std::vector<uint8_t> moduleOfSharedBitmaps(const std::vector<uint8_t>& packed, uint16_t names) {
  std::vector<PeResource> resources;
  for (uint16_t n = 1; n <= names; ++n) {
    resources.push_back({kBitmap, n, 0, n == 1 ? packed : std::vector<uint8_t>{0}});
  }
  PeLayout layout;
  std::vector<uint8_t> file = buildPe(resources, {}, &layout);
  shareOnePayload(file, layout, 0, 1, resources.size());
  return file;
}

std::vector<uint8_t> moduleOfSharedGroups(const std::vector<uint8_t>& image, uint16_t groups,
                                          uint16_t entries) {
  const std::vector<uint8_t> directory = groupDirectory(image, entries);
  std::vector<PeResource> resources = {{kIcon, uint16_t{1}, 0, image}};
  for (uint16_t g = 1; g <= groups; ++g) {
    resources.push_back({kGroupIcon, g, 0, g == 1 ? directory : std::vector<uint8_t>{0}});
  }
  PeLayout layout;
  std::vector<uint8_t> file = buildPe(resources, {}, &layout);
  // Index 0 is the icon and 1 the first group, so redirecting starts at 2. With 100 groups of 100
  // entries, 10,000 references lead to one image.
  shareOnePayload(file, layout, 1, 2, resources.size());
  return file;
}

std::vector<uint8_t> moduleOfSharedAnimations(const std::vector<uint8_t>& ani, uint16_t names) {
  constexpr uint16_t kAniCursor = 21;
  std::vector<PeResource> resources;
  for (uint16_t n = 1; n <= names; ++n) {
    resources.push_back({kAniCursor, n, 0, n == 1 ? ani : std::vector<uint8_t>{0}});
  }
  PeLayout layout;
  std::vector<uint8_t> file = buildPe(resources, {}, &layout);
  shareOnePayload(file, layout, 0, 1, resources.size());
  return file;
}

std::vector<uint8_t> moduleOfGroupsOnOneDirectory(const std::vector<std::vector<uint8_t>>& images,
                                                  uint16_t groups) {
  std::vector<uint8_t> directory;
  put16(directory, 0);
  put16(directory, 1);
  put16(directory, static_cast<uint32_t>(images.size()));
  std::vector<PeResource> resources;
  for (size_t i = 0; i < images.size(); ++i) {
    // Numbers start at 1 and tie the directory entry to the icon resource of that name.
    const auto id = static_cast<uint16_t>(i + 1);
    resources.push_back({kIcon, id, 0, images[i]});
    directory.insert(directory.end(), {32, 32, 0, 0});
    put16(directory, 1);
    put16(directory, 32);
    put32(directory, static_cast<uint32_t>(images[i].size()));
    put16(directory, id);
  }
  // Icons come first, so with 3 images the first group is resource 3 and redirecting starts at 4.
  const size_t firstGroup = resources.size();
  for (uint16_t g = 1; g <= groups; ++g) {
    resources.push_back({kGroupIcon, g, 0, g == 1 ? directory : std::vector<uint8_t>{0}});
  }
  PeLayout layout;
  std::vector<uint8_t> file = buildPe(resources, {}, &layout);
  shareOnePayload(file, layout, firstGroup, firstGroup + 1, resources.size());
  return file;
}

// Groups here keep a 20-byte directory of their own and have just icon 1 in common, so no data
// entry needs patching.
std::vector<uint8_t> moduleOfDistinctGroups(const std::vector<uint8_t>& image, uint16_t groups) {
  std::vector<PeResource> resources = {{kIcon, uint16_t{1}, 0, image}};
  for (uint16_t g = 1; g <= groups; ++g) resources.push_back({kGroupIcon, g, 0, groupDirectory(image, 1)});
  return buildPe(resources);
}

std::vector<uint8_t> resourceFileOfBitmaps(const std::vector<uint8_t>& packed, uint16_t names) {
  std::vector<uint8_t> file = resFileStart();
  for (uint16_t n = 1; n <= names; ++n) putResEntry(file, kBitmap, n, packed);
  return file;
}

std::vector<uint8_t> resourceFileOfGroups(const std::vector<uint8_t>& image, uint16_t groups,
                                          uint16_t entries) {
  std::vector<uint8_t> file = resFileStart();
  // Groups repeat the directory but refer to this icon by number, so its bytes are stored once.
  putResEntry(file, kIcon, uint16_t{1}, image);
  const std::vector<uint8_t> directory = groupDirectory(image, entries);
  for (uint16_t g = 1; g <= groups; ++g) putResEntry(file, kGroupIcon, g, directory);
  return file;
}

}  // namespace glyph::test
