// Real icon files against an independent decoder: every image of the shared corpus icons (and
// of the installer icons that nsis-common ships, where present) goes through IconFromBits,
// GetIconInfo and GetDIBits, and is compared pixel by pixel with what Pillow makes of it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "model/icon_from_bits.h"
#include "win32/images/image_handles.h"
#include "support/temp_dir.h"
#include "support/icon_fixtures.h"

namespace glyph {
namespace {

using test::strideOf;

// Prints one line for each image: the file's position among the arguments, the image's offset, its
// width and height, and its RGBA bytes in hex. The offset identifies the image, so the order in
// which Pillow lists the entries does not matter.
constexpr const char* kPillowScript = R"(
import sys
from PIL import IcoImagePlugin
for n, path in enumerate(sys.argv[1:]):
    with open(path, 'rb') as f:
        ico = IcoImagePlugin.IcoFile(f)
        for i, e in enumerate(ico.entry):
            im = ico.frame(i).convert('RGBA')
            print(n, e['offset'], im.size[0], im.size[1], im.tobytes().hex())
)";

// One image as Pillow decodes it, with four bytes to a pixel and no padding between rows.
struct Reference {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // top-down
};

// Pillow's reading of every image of the icon files, by file number and image offset.
std::map<std::pair<size_t, uint32_t>, Reference> pillowImages(
    const test::TempDir& dir, const std::vector<std::filesystem::path>& files) {
  // The range ends at strlen, which keeps the terminating zero out of the script.
  const std::string script = dir.write(
      "dump.py", std::vector<unsigned char>(kPillowScript, kPillowScript + std::strlen(kPillowScript)));
  const std::string output = dir.file("dump.txt");
  // Single quotes make the shell take a path with spaces as one argument. The order of files here
  // sets the file numbers, so the caller must look images up by position in the same vector.
  std::string command = "/usr/bin/python3 '" + script + "'";
  for (const auto& file : files) command += " '" + file.string() + "'";
  command += " > '" + output + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::map<std::pair<size_t, uint32_t>, Reference> images;
  std::ifstream in(output);
  size_t fileNumber;
  uint32_t offset;
  Reference ref;
  std::string hex;
  // Extraction skips blanks and line ends alike, so the five fields are read as words and the loop
  // stops at the end of the output.
  while (in >> fileNumber >> offset >> ref.width >> ref.height >> hex) {
    // The same Reference is refilled for each line, so the previous image's bytes must go first.
    ref.rgba.clear();
    // Two hex digits make one byte: "ff80" gives 255 and 128.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
      ref.rgba.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    images[{fileNumber, offset}] = ref;
  }
  return images;
}

struct Entry {
  uint32_t size = 0;
  uint32_t offset = 0;
};

// Lists where the images lie, in directory order. The count is at byte 4 and the 16-byte entries
// start at byte 6, with size and offset in their last 8 bytes; for the second entry these are at
// 30 and 34. A directory that is cut short gives the entries read up to there.
std::vector<Entry> directoryOf(const std::vector<uint8_t>& file) {
  std::vector<Entry> entries;
  ByteReader reader(ByteView(file.data(), file.size()));
  // Both checks come before the count is dereferenced, since it needs bytes 4 and 5.
  if (!reader.skip(4) || file.size() < 6) return entries;
  const uint16_t count = *reader.u16le();
  for (uint16_t i = 0; i < count; ++i) {
    if (!reader.skip(8)) break;
    auto size = reader.u32le();
    auto offset = reader.u32le();
    if (!size || !offset) break;
    entries.push_back({*size, *offset});
  }
  return entries;
}


// A fetched bitmap with its rows bottom-up, each strideOf(depth, width) bytes long.
struct Rows {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> bits;
};

// Asks GetDIBits twice: first with no row buffer, to have the header filled in with the bitmap's
// size, then for the rows converted to the wanted depth.
Rows fetchAt(HBITMAP bitmap, uint16_t depth) {
  // A 40-byte header and room for 256 colours of 4 bytes, the largest table a bitmap of up to 8
  // bits needs.
  std::vector<uint8_t> info(40 + 4 * 256);
  storeBitmapInfoHeader(BitmapInfoHeader{}, info.data());
  const HDC dc = GetDC();
  Rows rows;
  if (GetDIBits(dc, bitmap, 0, 0, {}, info, DIB_RGB_COLORS) == 0) return rows;
  ByteReader reader(ByteView(info.data(), info.size()));
  BitmapInfoHeader h = *parseBitmapInfoHeader(reader);
  rows.width = h.biWidth;
  rows.height = h.biHeight;
  // Only the depth changes; width and height stay as the first call reported them, and the buffer
  // is sized from them.
  h.biBitCount = depth;
  storeBitmapInfoHeader(h, info.data());
  rows.bits.resize(strideOf(depth, static_cast<uint32_t>(h.biWidth)) * static_cast<uint32_t>(h.biHeight));
  EXPECT_EQ(GetDIBits(dc, bitmap, 0, static_cast<uint32_t>(h.biHeight), rows.bits, info, DIB_RGB_COLORS),
            h.biHeight);
  ReleaseDC(0, dc);
  return rows;
}

bool bitAt(const Rows& rows, uint32_t x, uint32_t rowFromBottom) {
  const uint8_t* row = rows.bits.data() +
                       static_cast<size_t>(rowFromBottom) * strideOf(1, static_cast<uint32_t>(rows.width));
  // The leftmost pixel is the highest bit of its byte: x = 10 is in byte 1, at bit 7 - 2 = 5.
  return (row[x / 8] >> (7 - x % 8)) & 1;
}

// Our picture as top-down RGBA the way Pillow shows icons: 32-bit and PNG images with their
// own alpha, the others opaque except where the mask is set.
std::vector<uint8_t> ourRgba(HICON icon, bool ownAlpha) {
  ICONINFO info;
  EXPECT_TRUE(GetIconInfo(icon, &info));
  const Rows mask = fetchAt(info.hbmMask, 1);
  std::vector<uint8_t> rgba;
  if (info.hbmColor == 0) {
    // Monochrome: XOR rows in the lower half (1 = white), AND rows in the upper.
    const auto h = static_cast<uint32_t>(mask.height / 2);
    // Here y counts from the top and bitAt from the bottom. For a 16-row icon the mask has 32
    // rows: y = 0 takes its colour from row 15 and its transparency from row 31, y = 15 from rows
    // 0 and 16.
    for (uint32_t y = 0; y < h; ++y) {
      for (uint32_t x = 0; x < static_cast<uint32_t>(mask.width); ++x) {
        const uint8_t v = bitAt(mask, x, h - 1 - y) ? 255 : 0;
        rgba.insert(rgba.end(), {v, v, v, static_cast<uint8_t>(bitAt(mask, x, 2 * h - 1 - y) ? 0 : 255)});
      }
    }
  } else {
    const Rows colour = fetchAt(info.hbmColor, 32);
    const auto h = static_cast<uint32_t>(colour.height);
    for (uint32_t y = 0; y < h; ++y) {
      for (uint32_t x = 0; x < static_cast<uint32_t>(colour.width); ++x) {
        // Pixels of 32 bits fill their rows without padding, so width * 4 is the whole row length.
        // They are stored blue, green, red, alpha and are reordered below.
        const uint8_t* p = colour.bits.data() +
                           (static_cast<size_t>(h - 1 - y) * static_cast<uint32_t>(colour.width) + x) * 4;
        const uint8_t alpha = ownAlpha ? p[3] : (bitAt(mask, x, h - 1 - y) ? 0 : 255);
        rgba.insert(rgba.end(), {p[2], p[1], p[0], alpha});
      }
    }
    EXPECT_TRUE(DeleteObject(info.hbmColor));
  }
  // GetIconInfo made these bitmaps for the caller. Both must be deleted, or the live object count
  // at the end of the test would not match.
  EXPECT_TRUE(DeleteObject(info.hbmMask));
  return rgba;
}

std::vector<std::filesystem::path> iconFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& folder :
       {test::sharedCorpus() / "ico", std::filesystem::path("/usr/share/nsis/Contrib/Graphics/Icons")}) {
    // The iterator throws on a folder that does not exist, so an absent one is passed over first.
    if (!std::filesystem::is_directory(folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() == ".ico") files.push_back(entry.path());
    }
  }
  // Directory order is unspecified; sorting gives the same file numbers in each run over the same
  // files.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(IconCorpusTest, EveryImageMatchesPillow) {
  const size_t liveAtStart = LiveObjectCount();
  const test::TempDir dir;
  const auto files = iconFiles();
  // With no files the loop below would compare nothing, so too small a set stops the test here.
  ASSERT_GE(files.size(), 5u);  // the shared corpus at least
  const auto reference = pillowImages(dir, files);
  size_t images = 0, pngImages = 0;
  for (size_t n = 0; n < files.size(); ++n) {
    SCOPED_TRACE(files[n].string());
    const std::vector<uint8_t> file = test::readFile(files[n].string());
    for (const Entry& entry : directoryOf(file)) {
      SCOPED_TRACE("image at " + std::to_string(entry.offset));
      auto image = ByteView(file.data(), file.size()).subview(entry.offset, entry.size);
      ASSERT_TRUE(image.ok());
      const HICON icon = IconFromBits(image->data(), entry.size);
      ASSERT_NE(icon, 0u);
      ByteReader reader(*image);
      // A PNG starts with the byte 0x89, while a bitmap image starts with its header size, 40 for
      // the common header.
      const bool png = *reader.u8() == 0x89;
      // The bit count follows header size, width, height and planes: 4 + 4 + 4 + 2 = 14. For a PNG
      // the value there means something else and is not read.
      ASSERT_TRUE(reader.seek(14).ok());
      const bool ownAlpha = png || *reader.u16le() == 32;
      pngImages += png;
      // The key is the same pair the script printed, so an image missing from Pillow's output
      // stops the test instead of being passed over.
      const auto found = reference.find({n, entry.offset});
      ASSERT_NE(found, reference.end());
      EXPECT_EQ(ourRgba(icon, ownAlpha), found->second.rgba);
      EXPECT_TRUE(DestroyIcon(icon));
      ++images;
    }
  }
  // Makes sure that the PNG branch was really taken; a corpus without PNG images would otherwise
  // go unnoticed.
  EXPECT_GE(pngImages, 2u);
  std::printf("compared %zu images (%zu PNG) of %zu files\n", images, pngImages, files.size());
  EXPECT_EQ(LiveObjectCount(), liveAtStart);
}

}  // namespace
}  // namespace glyph
