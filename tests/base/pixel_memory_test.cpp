#include "base/pixel_memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "base/sanitized_build.h"

namespace glyph {
namespace {

TEST(PixelMemory, BuffersOfEverySizeHoldWhatIsWrittenAndCopyAsVectorsDo) {
  // Heap, arena and own-mapping sizes, each aligned for vector loads.
  for (size_t size : {size_t{1}, size_t{100}, size_t{64} << 10, size_t{1} << 20, size_t{9} << 20}) {
    PixelBytes bytes;
    bytes.resize(size);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(bytes.data()) % (size < (64u << 10) ? 16 : 64), 0u) << size;
    std::memset(bytes.data(), 0xA5, size);
    const PixelBytes copy = bytes;
    EXPECT_EQ(copy, bytes);
    EXPECT_EQ(copy, std::vector<uint8_t>(size, 0xA5)) << size;
  }
  PixelBytes zeros;
  zeros.resize(300000, 0);  // an explicit value still fills
  EXPECT_EQ(zeros, std::vector<uint8_t>(300000, 0));
}

TEST(PixelMemory, EmptiedArenaBlocksAreKeptForTheNextLoadUntilTrimmed) {
  if (kSanitizedBuild) GTEST_SKIP() << "sanitizer builds take every buffer from the heap";
  trimPixelMemory();
  const PixelArenaUse before = pixelArenaUse();
  const auto loadPictures = [] {
    // More than one block's worth of 256-pixel pictures.
    std::vector<PixelBytes> pictures(100);
    for (PixelBytes& p : pictures) p.resize(256 * 256 * 4);
    return pictures;
  };
  {
    const std::vector<PixelBytes> pictures = loadPictures();
    const PixelArenaUse held = pixelArenaUse();
    EXPECT_GE(held.blocks, 2u);
    EXPECT_GE(held.liveBytes, before.liveBytes + 100 * 256 * 256 * 4);
  }
  const PixelArenaUse released = pixelArenaUse();
  EXPECT_EQ(released.liveBytes, before.liveBytes);
  EXPECT_LE(released.blocks, before.blocks + 1);  // the block in use is kept for the next load
  EXPECT_GE(released.spareBlocks, 1u);            // emptied blocks wait for it too
  {
    // The next load takes the kept blocks before it maps new ones.
    const std::vector<PixelBytes> pictures = loadPictures();
    const PixelArenaUse again = pixelArenaUse();
    EXPECT_LT(again.spareBlocks, released.spareBlocks);
    EXPECT_EQ(again.blocks + again.spareBlocks, released.blocks + released.spareBlocks);
  }
  trimPixelMemory();
  EXPECT_EQ(pixelArenaUse().spareBlocks, 0u);
  EXPECT_LE(pixelArenaUse().blocks, before.blocks + 1);
}

TEST(PixelMemory, TrimmingGivesBackTheBlockPagesPastTheLastBuffer) {
  if (kSanitizedBuild) GTEST_SKIP() << "sanitizer builds take every buffer from the heap";
  const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  constexpr uintptr_t kHuge = uintptr_t{2} << 20;
  // Resident pages in [from, to), both page-aligned.
  const auto resident = [page](uintptr_t from, uintptr_t to) {
    std::vector<unsigned char> pages((to - from) / page);
    if (pages.empty()) return size_t{0};
    EXPECT_EQ(::mincore(reinterpret_cast<void*>(from), to - from, pages.data()), 0);
    size_t count = 0;
    for (unsigned char p : pages) count += p & 1u;
    return count;
  };
  // The last buffer handed out: the block's pages up to the next huge page boundary lie
  // past it, and may have been faulted in with it.
  PixelBytes picture;
  picture.resize(300 << 10);
  std::memset(picture.data(), 0x5A, picture.size());
  const uintptr_t start = reinterpret_cast<uintptr_t>(picture.data());
  const uintptr_t end = start + picture.size();
  const uintptr_t firstWhole = (start + page - 1) / page * page;
  const uintptr_t lastWhole = end / page * page;
  const uintptr_t tailStart = (end + page - 1) / page * page;
  const uintptr_t tailEnd = end % kHuge == 0 ? tailStart : (end / kHuge + 1) * kHuge;

  trimPixelMemory();
  EXPECT_EQ(resident(tailStart, tailEnd), 0u);
  EXPECT_EQ(resident(firstWhole, lastWhole), (lastWhole - firstWhole) / page);
  EXPECT_EQ(picture, std::vector<uint8_t>(picture.size(), 0x5A));
  // The block still hands out buffers there, whole and writable.
  PixelBytes next;
  next.resize(200 << 10);
  std::memset(next.data(), 0x33, next.size());
  EXPECT_EQ(next, std::vector<uint8_t>(next.size(), 0x33));
}

}  // namespace
}  // namespace glyph
