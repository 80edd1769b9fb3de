// The room for pictures decoded ahead is handed out in batch order, as the load in order
// will spend the budget: a file whose pictures do not all fit, or a file that could not be
// read ahead (its load may still take room when its turn comes), leaves the files after it
// none. What is decoded ahead is seen in the pixel memory held while the plans live.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/pixel_memory.h"
#include "base/sanitized_build.h"
#include "document/files_read_ahead.h"
#include "formats/images/icon_image_decoder.h"
#include "sources/module_fixtures.h"
#include "support/ico_builder.h"
#include "support/temp_dir.h"

namespace glyph::test {
namespace {

class FilesReadAhead : public testing::Test {
 protected:
  void SetUp() override {
    // Two icon files of one large PNG image each (their decoded rows come from the arena).
    const Bytes large = pngImage(256);
    const Bytes smaller = pngImage(200);
    a_ = dir_.write("a.ico", buildIcoFile({{large, 0, 0, 0, 1, 32}}));
    b_ = dir_.write("b.ico", buildIcoFile({{smaller, 200, 200, 0, 1, 32}}));
    missing_ = dir_.file("missing.ico");
    costA_ = iconImageDecodedBytes(ByteView(large.data(), large.size()));
    costB_ = iconImageDecodedBytes(ByteView(smaller.data(), smaller.size()));
  }

  // The pixel memory held by what ReadFilesAhead gave, beyond what it holds when no room is
  // given (the files read, nothing decoded); and which files could not be read ahead.
  struct Ahead {
    size_t decodedBytes = 0;
    std::vector<bool> missing;
  };
  static Ahead readAhead(const std::vector<std::string>& paths, uint64_t room, bool sideBySide = true) {
    const size_t before = pixelArenaUse().liveBytes;
    size_t readOnly = 0;
    {
      const std::vector<std::unique_ptr<FileReadAhead>> none = ReadFilesAhead(paths, 0, sideBySide);
      readOnly = pixelArenaUse().liveBytes - before;
    }
    const std::vector<std::unique_ptr<FileReadAhead>> files = ReadFilesAhead(paths, room, sideBySide);
    Ahead ahead;
    ahead.decodedBytes = pixelArenaUse().liveBytes - before - readOnly;
    for (const auto& file : files) ahead.missing.push_back(file == nullptr);
    return ahead;
  }

  TempDir dir_;
  std::string a_, b_, missing_;
  uint64_t costA_ = 0, costB_ = 0;
};

TEST_F(FilesReadAhead, RoomGoesInBatchOrderAndStopsAfterAFileThatDoesNotFitOrWasNotRead) {
  if (kSanitizedBuild)
    GTEST_SKIP() << "sanitizer builds take every pixel buffer from the heap, not the arena";
  const uint64_t all = UINT64_MAX;
  const size_t heldA = readAhead({a_}, all).decodedBytes;
  const size_t heldB = readAhead({b_}, all).decodedBytes;
  ASSERT_GT(heldA, 0u) << "a picture decoded ahead holds pixel memory";
  ASSERT_GT(heldB, 0u);
  ASSERT_GT(costA_, costB_);

  struct Case {
    const char* name;
    std::vector<std::string> paths;
    uint64_t room;
    size_t decoded;
  };
  const std::vector<Case> cases = {
      {"both fit", {a_, b_}, all, heldA + heldB},
      {"room for the first exactly", {a_, b_}, costA_, heldA},
      {"the first does not fit", {a_, b_}, costB_, 0},
      {"after a file not read ahead", {missing_, a_, b_}, all, 0},
      {"before a file not read ahead", {a_, missing_, b_}, all, heldA},
  };
  // Files read on this thread (too few bytes to wake the workers for) are read ahead alike.
  for (const bool sideBySide : {true, false}) {
    for (const Case& c : cases) {
      const Ahead ahead = readAhead(c.paths, c.room, sideBySide);
      EXPECT_EQ(ahead.decodedBytes, c.decoded) << c.name << (sideBySide ? "" : ", on this thread");
      for (size_t i = 0; i < c.paths.size(); ++i) {
        EXPECT_EQ(ahead.missing[i], c.paths[i] == missing_) << c.name << ": file " << i;
      }
    }
  }
}

TEST(ReadAheadPays, FewSmallFilesStayOnTheCallingThread) {
  constexpr uint64_t kKiB = 1024;
  struct Case {
    const char* name;
    std::vector<uint64_t> sizes;
    bool pays;
  };
  const std::vector<Case> cases = {
      {"eighteen installer stubs of 92 KiB", std::vector<uint64_t>(18, 92 * kKiB), false},
      {"two modules of 6 MiB", {6 * 1024 * kKiB, 6 * 1024 * kKiB}, true},
      {"sixteen small icon files", std::vector<uint64_t>(16, kKiB), false},
      {"sixty small icon files", std::vector<uint64_t>(60, kKiB), false},
      {"seventy-four plugins and stubs of 40 KiB", std::vector<uint64_t>(74, 40 * kKiB), false},
      {"two hundred small icon files (opening each counts)", std::vector<uint64_t>(200, kKiB), true},
      {"sizes unknown", std::vector<uint64_t>(4, 0), false},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAheadPays(c.sizes, 0, c.sizes.size()), c.pays) << c.name;
  const std::vector<uint64_t> large(4, 8 * 1024 * kKiB);
  EXPECT_FALSE(ReadAheadPays(large, 2, 2)) << "an empty window";
  EXPECT_TRUE(ReadAheadPays(large, 3, 4)) << "only the window's own files count";
}

}  // namespace
}  // namespace glyph::test
