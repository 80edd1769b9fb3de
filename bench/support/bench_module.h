#pragma once
// Inputs for the benchmarks: icon images drawn in code (PNG and header-and-pixels forms),
// icon files of them, and resource-only modules linked with windres and ld.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace glyph::bench {

using Bytes = std::vector<uint8_t>;

// A side x side RGBA PNG of smooth shapes and soft edges, compressed as icon makers do.
Bytes ArtPng(int side);
// One icon image in header-and-pixels form at 4, 8 or 32 bits, with its AND mask.
Bytes ArtDibIcon(int side, int bitCount);
// A side x side 24-bit bitmap file of the same art.
Bytes ArtBmpFile(int side);

struct IcoImage {
  int side;
  int bitCount;
  Bytes bytes;
};
Bytes IcoFile(const std::vector<IcoImage>& images);

// A fresh folder under the temporary folder, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A 32-bit module holding groups icon groups, numbered 1 on, each made from the same icon
// file. Returns its path, or an empty string when the tools fail.
std::string BuildIconModule(const ScratchDir& dir, int groups, const Bytes& ico);
// The same, with bitmaps bitmap resources, numbered 1 on, each the bitmap file bmp.
std::string BuildIconModule(const ScratchDir& dir, int groups, const Bytes& ico, int bitmaps,
                            const Bytes& bmp);
// The same groups compiled into a compiled resource file alone (module.res in dir), unlinked.
std::string BuildIconResourceFile(const ScratchDir& dir, int groups, const Bytes& ico);

// Hands the memory that the heap and the pixel arena keep for reuse back to the system.
void GiveBackFreedMemory();

// Peak resident memory: StartPeakMemory gives freed memory back to the system, resets the
// process's peak and notes the resident size; PeakMemoryGrowth is how far the peak has
// risen above that since. Falls back to the lifetime peak where the reset is refused.
void StartPeakMemory();
uint64_t PeakMemoryGrowth();

}  // namespace glyph::bench
