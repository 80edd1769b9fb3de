// Writes the hostile seeds of every fuzz target into the folder given: small files that ask
// for gigabytes of pixels or millions of icon entries, the kinds a fuzzer would take hours
// to find by mutation. Their counts are kept small (each names its bytes tens of times, not
// thousands), since every mutant of a seed costs what the seed does. They are made at build
// time, so that no binary bomb is kept in the repository:
//   make_bomb_seeds FOLDER   (FOLDER/TARGET/NAME for each seed)
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ani_builder.h"
#include "support/byte_builder.h"
#include "support/ico_builder.h"
#include "support/resource_bombs.h"

namespace {

using namespace glyph::test;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

bool write(const fs::path& folder, const std::string& target, const std::string& name, const Bytes& bytes) {
  std::error_code error;
  fs::create_directories(folder / target, error);
  std::ofstream out(folder / target / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) std::fprintf(stderr, "make_bomb_seeds: cannot write %s/%s\n", target.c_str(), name.c_str());
  return static_cast<bool>(out);
}

Bytes withLastByte(Bytes bytes, uint8_t last) {
  bytes.push_back(last);
  return bytes;
}

// A .bmp file around a packed 8-bit bitmap with a 40-byte header and its full palette.
Bytes bitmapFile(const Bytes& packed) {
  Bytes file;
  file.push_back('B');
  file.push_back('M');
  put32(file, static_cast<uint32_t>(14 + packed.size()));
  put32(file, 0);
  put32(file, 14 + 40 + 256 * 4);
  file.insert(file.end(), packed.begin(), packed.end());
  return file;
}

// An icon file of `entries` entries that all name one PNG image, cut short by `cut` bytes.
Bytes icoOfOneSharedPng(const Bytes& png, uint16_t entries, size_t cut) {
  const Bytes image(png.begin(), png.end() - static_cast<std::ptrdiff_t>(cut));
  std::vector<IcoEntry> list(entries);
  const auto at = static_cast<int64_t>(6 + 16 * size_t{entries});
  list[0].image = image;
  for (IcoEntry& entry : list) {
    entry.bitCount = 32;
    entry.bytesInRes = static_cast<int64_t>(image.size());
    entry.imageOffset = at;
  }
  return buildIcoFile(list);
}

// An animated cursor whose frames are each such an icon file, shown in a long sequence.
Bytes aniOfBombFrames(const Bytes& frame, uint32_t frames, uint32_t steps) {
  Bytes icons;
  Bytes sequence;
  for (uint32_t i = 0; i < frames; ++i) {
    const Bytes icon = riffChunk("icon", frame);
    icons.insert(icons.end(), icon.begin(), icon.end());
  }
  for (uint32_t i = 0; i < steps; ++i) put32(sequence, i % frames);
  return riffFile(joined({aniHeaderChunk({36, frames, steps, 0, 0, 0, 0, 1, 3}), riffChunk("seq ", sequence),
                          riffList("fram", icons)}));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_bomb_seeds FOLDER\n");
    return 2;
  }
  const fs::path folder = argv[1];
  const Bytes rle = rle8Bomb(16384, 16384);       // 256 MiB of pixels in about 1 KB
  const Bytes hugePng = greyPngBomb(4096, 4096);  // 64 MiB of pixels in about 2 KB
  const Bytes smallPng = greyPngBomb(32, 32);
  bool ok = true;
  ok &= write(folder, "module_fuzz", "bomb-rle-bitmaps.dll", moduleOfSharedBitmaps(rle, 16));
  ok &= write(folder, "module_fuzz", "bomb-group-entries.dll", moduleOfSharedGroups(smallPng, 40, 60));
  ok &= write(folder, "module_fuzz", "bomb-png-entries.dll", moduleOfSharedGroups(hugePng, 8, 8));
  ok &= write(folder, "module_fuzz", "bomb-rle-bitmaps.res", resourceFileOfBitmaps(rle, 16));
  ok &= write(folder, "module_fuzz", "bomb-group-entries.res", resourceFileOfGroups(smallPng, 40, 60));
  ok &= write(folder, "file_readers_fuzz", "bomb-rle.bmp", bitmapFile(rle));
  ok &= write(folder, "file_readers_fuzz", "bomb-png-entries.ico", icoOfOneSharedPng(hugePng, 40, 0));
  ok &= write(folder, "file_readers_fuzz", "bomb-png-entries-cut.ico", icoOfOneSharedPng(hugePng, 40, 64));
  ok &= write(folder, "file_readers_fuzz", "bomb-png-frames.ani",
              aniOfBombFrames(icoOfOneSharedPng(hugePng, 40, 0), 4, 64));
  ok &= write(folder, "bitmap_fuzz", "bomb-rle.file", withLastByte(bitmapFile(rle), 0));
  ok &= write(folder, "bitmap_fuzz", "bomb-rle.packed", withLastByte(rle, 1));
  ok &= write(folder, "icon_bits_fuzz", "bomb-png.bin", withLastByte(hugePng, 5));
  return ok ? 0 : 1;
}
