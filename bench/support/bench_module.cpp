/*
 * Draws a synthetic icon picture, packs it as PNG, DIB icon or BMP bytes, and has the MinGW
 * resource tools turn such files into a PE module or a compiled resource file. The three Art
 * functions sample one pixel function, so their output depends on side and bit depth alone. The
 * builders write their inputs into a ScratchDir, run a shell command there and return a path that
 * lasts only as long as that folder. The memory functions share one process-wide baseline, which
 * must be set before growth is read.
 */
#include "support/bench_module.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <stdexcept>

#include "base/pixel_memory.h"
#include "support/byte_builder.h"
#include "support/ico_builder.h"
#include "support/png_encoder.h"

namespace glyph::bench {
namespace {

using test::put16;
using test::put32;

// The colours are already multiplied by the tile's edge coverage; a is stored beside them and also
// counts the shadow.
struct Pixel {
  uint8_t r, g, b, a;
};

// A rounded tile with a radial gradient, a ring and a soft shadow: what icons look like to
// a compressor, neither flat nor noise.
Pixel artAt(int x, int y, int side) {
  const double u = (x + 0.5) / side, v = (y + 0.5) / side;
  const double dx = u - 0.5, dy = v - 0.5;
  const double corner = std::max(std::fabs(dx), std::fabs(dy));
  // Scaling by side makes the edge ramp one pixel wide at every size. At side 32, x = 2 on a
  // middle row gives corner 0.422 and coverage (0.44 - 0.422) * 32, about 0.58; x = 0 gives a
  // negative value, clamped to 0.
  const double edge = std::clamp((0.44 - corner) * side, 0.0, 1.0);
  const double r = std::hypot(dx, dy);
  double red = 40 + 180 * (1 - r), green = 90 + 120 * u, blue = 200 - 120 * v;
  const double ring = std::fabs(r - 0.28);
  if (ring < 0.04) {
    const double t = 1 - ring / 0.04;
    red += (255 - red) * t;
    green += (255 - green) * t;
    blue += (255 - blue) * t;
  }
  const double shadow = std::clamp((0.47 - std::max(std::fabs(dx - 0.02), std::fabs(dy - 0.03))) * side, 0.0,
                                   1.0);
  // Where only the shadow reaches, edge is 0, so the pixel is black with alpha at most 0.35 * 255,
  // stored as 89.
  const double alpha = std::max(edge, 0.35 * shadow);
  auto byte = [](double c) { return static_cast<uint8_t>(std::clamp(c, 0.0, 255.0)); };
  return {byte(red * edge), byte(green * edge), byte(blue * edge), byte(alpha * 255)};
}

// DIB rows are padded to whole 32-bit words: 48 pixels at 1 bit need 6 bytes but take (48 + 31) /
// 32 * 4 = 8.
size_t strideOf(int width, int bitCount) { return static_cast<size_t>((width * bitCount + 31) / 32 * 4); }

}  // namespace

Bytes ArtPng(int side) {
  Bytes rgba;
  rgba.reserve(static_cast<size_t>(side) * static_cast<size_t>(side) * 4);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const Pixel p = artAt(x, y, side);
      rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
    }
  }
  const auto s = static_cast<uint32_t>(side);
  return test::encodeRgbaPng(s, s, rgba, 9);
}

Bytes ArtDibIcon(int side, int bitCount) {
  const uint32_t s = static_cast<uint32_t>(side);
  const size_t colourStride = strideOf(side, bitCount), maskStride = strideOf(side, 1);
  Bytes out;
  put32(out, 40);
  put32(out, s);
  // An icon's DIB header counts the colour rows and the mask rows together, hence twice the side.
  put32(out, s * 2);
  put16(out, 1);
  put16(out, static_cast<uint32_t>(bitCount));
  put32(out, 0);
  put32(out, static_cast<uint32_t>((colourStride + maskStride) * s));
  // One of these zeros is the palette's colour count, where 0 means the full 16 entries at 4 bits
  // or 256 at 8.
  for (int i = 0; i < 4; ++i) put32(out, 0);
  if (bitCount == 4) {  // the 16 colours of the classic palette
    static constexpr uint8_t kLevels[16][3] = {
        {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
        {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
        {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    for (const auto& rgb : kLevels) out.insert(out.end(), {rgb[2], rgb[1], rgb[0], 0});
  }
  if (bitCount == 8) {  // a 6x6x6 cube and 40 greys
    for (int i = 0; i < 256; ++i) {
      // Used only from entry 216 on: the greys run from 3 to 3 + 39 * 6 = 237.
      const int grey = 3 + (i - 216) * 6;
      if (i < 216)
        out.insert(out.end(), {static_cast<uint8_t>(i % 6 * 51), static_cast<uint8_t>(i / 6 % 6 * 51),
                               static_cast<uint8_t>(i / 36 * 51), 0});
      else
        out.insert(out.end(),
                   {static_cast<uint8_t>(grey), static_cast<uint8_t>(grey), static_cast<uint8_t>(grey), 0});
    }
  }
  Bytes mask;
  // DIB rows are stored bottom up. The mask rows gather in their own buffer because they must
  // follow the last colour row.
  for (int y = side - 1; y >= 0; --y) {
    Bytes row(colourStride, 0), maskRow(maskStride, 0);
    for (int x = 0; x < side; ++x) {
      const Pixel p = artAt(x, y, side);
      const size_t ux = static_cast<size_t>(x);
      if (bitCount == 32) {
        row[ux * 4] = p.b;
        row[ux * 4 + 1] = p.g;
        row[ux * 4 + 2] = p.r;
        row[ux * 4 + 3] = p.a;
      } else if (bitCount == 4) {
        // The brightest of the 16 colours each channel reaches: enough shape for a compressor.
        const int index = (p.r > 127 ? 9 : 0) | (p.g > 127 ? 10 : 0) | (p.b > 127 ? 12 : 0);
        // 9, 10 and 12 are the palette's bright red, green and blue, all sharing bit 8, so OR
        // mixes them: red and green give 9 | 10 = 11, yellow. The left pixel of each pair takes
        // the high nibble.
        const auto nibble = static_cast<uint8_t>(std::min(index, 15));
        row[ux / 2] = static_cast<uint8_t>(row[ux / 2] | (x % 2 == 0 ? nibble << 4 : nibble));
      } else {
        // Each channel is rounded to one of six levels: 130 gives 155 / 51 = 3 and 255 gives 5, so
        // the index is at most 215. This branch writes one byte per pixel, which fits only the
        // 8-bit stride.
        row[ux] = static_cast<uint8_t>((p.r + 25) / 51 + (p.g + 25) / 51 * 6 + (p.b + 25) / 51 * 36);
      }
      // A set mask bit means transparent, leftmost pixel in the highest bit: x = 10 sets 0x20 in
      // byte 1. Shadow-only pixels stay below 128 and so are masked out.
      if (p.a < 128) maskRow[ux / 8] = static_cast<uint8_t>(maskRow[ux / 8] | (0x80 >> (x % 8)));
    }
    out.insert(out.end(), row.begin(), row.end());
    mask.insert(mask.end(), maskRow.begin(), maskRow.end());
  }
  out.insert(out.end(), mask.begin(), mask.end());
  return out;
}

Bytes ArtBmpFile(int side) {
  const uint32_t s = static_cast<uint32_t>(side);
  const size_t stride = strideOf(side, 24);
  Bytes out;
  put16(out, 0x4D42);  // "BM"
  put32(out, static_cast<uint32_t>(14 + 40 + stride * s));
  put32(out, 0);
  put32(out, 14 + 40);
  put32(out, 40);
  put32(out, s);
  put32(out, s);
  put16(out, 1);
  put16(out, 24);
  put32(out, 0);
  put32(out, static_cast<uint32_t>(stride * s));
  for (int i = 0; i < 4; ++i) put32(out, 0);
  for (int y = side - 1; y >= 0; --y) {
    // Starting from zeros fills the padding: 17 pixels take 51 bytes in a 52-byte row.
    Bytes row(stride, 0);
    for (int x = 0; x < side; ++x) {
      const Pixel p = artAt(x, y, side);
      const size_t ux = static_cast<size_t>(x);
      row[ux * 3] = p.b;
      row[ux * 3 + 1] = p.g;
      row[ux * 3 + 2] = p.r;
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

Bytes IcoFile(const std::vector<IcoImage>& images) {
  std::vector<test::IcoEntry> entries;
  for (const IcoImage& image : images) {
    test::IcoEntry& e = entries.emplace_back();
    e.image = image.bytes;
    // Side and bit depth come from the caller and are not checked against the image bytes.
    e.width = e.height = test::icoSide(image.side);
    e.bitCount = static_cast<uint16_t>(image.bitCount);
  }
  return test::buildIcoFile(entries);
}

ScratchDir::ScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "glyphcrate-bench-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so the buffer must be writable and is read only
  // afterwards. When this throws, the destructor does not run, as no object was made.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

namespace {

// group.ico and module.rc in dir: groups icon groups 1, 2, ..., each of the one icon file.
void WriteIconScript(const ScratchDir& dir, int groups, const Bytes& ico) {
  std::ofstream icon(dir.path() / "group.ico", std::ios::binary);
  icon.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
  std::ofstream script(dir.path() / "module.rc");
  for (int id = 1; id <= groups; ++id) script << id << " ICON \"group.ico\"\n";
}

}  // namespace

std::string BuildIconModule(const ScratchDir& dir, int groups, const Bytes& ico) {
  return BuildIconModule(dir, groups, ico, 0, {});
}

std::string BuildIconModule(const ScratchDir& dir, int groups, const Bytes& ico, int bitmaps,
                            const Bytes& bmp) {
  WriteIconScript(dir, groups, ico);
  if (bitmaps > 0) {
    std::ofstream bitmap(dir.path() / "picture.bmp", std::ios::binary);
    bitmap.write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    // Appending keeps the ICON lines that WriteIconScript has just written; that call truncates
    // the script, so it has to come first. Both streams close with this block, before the tools
    // read the files.
    std::ofstream script(dir.path() / "module.rc", std::ios::app);
    for (int id = 1; id <= bitmaps; ++id) script << id << " BITMAP \"picture.bmp\"\n";
  }
  const std::string folder = dir.path().string();
  // The cd lets the script name its files without a folder. Using cat as the preprocessor passes
  // the script through unchanged, and -e 0 links without an entry point, as the module holds no
  // code.
  const std::string command =
      "cd '" + folder + "' && i686-w64-mingw32-windres --preprocessor=cat module.rc -O coff -o module.o" +
      " && i686-w64-mingw32-ld -shared -e 0 -o module.dll module.o";
  // The && chain makes this status cover both tools, and ld is not run after windres fails.
  if (std::system(command.c_str()) != 0) return {};
  return (dir.path() / "module.dll").string();
}

std::string BuildIconResourceFile(const ScratchDir& dir, int groups, const Bytes& ico) {
  WriteIconScript(dir, groups, ico);
  const std::string command =
      "cd '" + dir.path().string() +
      "' && i686-w64-mingw32-windres --preprocessor=cat module.rc -O res -o module.res";
  if (std::system(command.c_str()) != 0) return {};
  return (dir.path() / "module.res").string();
}

namespace {

uint64_t peakBaseline = 0;

// A "Vm...:  1234 kB" line of /proc/self/status, in bytes; 0 when absent.
uint64_t statusBytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The colon makes the key match a whole field name. strtoull skips the blanks and stops before
    // the unit, so "VmRSS:  2048 kB" gives 2097152.
    if (line.rfind(key + ":", 0) == 0)
      return std::strtoull(line.c_str() + key.size() + 1, nullptr, 10) * 1024;
  }
  return 0;
}

}  // namespace

void GiveBackFreedMemory() {
  malloc_trim(0);
  trimPixelMemory();
}

void StartPeakMemory() {
  // Trimming comes first so that free pages still resident do not raise the baseline and hide
  // later growth that reuses them.
  GiveBackFreedMemory();
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";  // resets the peak resident size to the current one
  // The stream buffers the write, so the kernel sees it only at this close, which must precede the
  // reading below.
  clear.close();
  peakBaseline = statusBytes("VmRSS");
}

uint64_t PeakMemoryGrowth() {
  const uint64_t peak = statusBytes("VmHWM");
  // The test keeps the unsigned subtraction from wrapping when the peak is below the baseline, as
  // when the field is absent and reads as 0.
  return peak > peakBaseline ? peak - peakBaseline : 0;
}

}  // namespace glyph::bench
