// Pictures decoded ahead in two parts: the first at once, the rest the first time the load
// takes one of them, after the hook that lets a window show the first part. Whatever the
// split, every picture is decoded once and gives what decoding it gives.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/worker_pool.h"
#include "sources/decoded_ahead.h"

namespace glyph::test {
namespace {

constexpr size_t kPictures = 12;

struct Split {
  uint64_t firstBytes;
  size_t decodedFirst;  // pictures decoded before any is taken
};

TEST(DecodedAhead, DecodesTheFirstPartAtOnceAndTheRestBeforeTheFirstTakeOfIt) {
  const uint64_t all = std::numeric_limits<uint64_t>::max();
  // Picture i costs 100 000 bytes (enough pixels to go to the workers); picture 7 fails.
  for (const Split split : {Split{all, kPictures}, Split{100000, 1}, Split{250000, 3}, Split{0, 0}}) {
    SCOPED_TRACE(split.firstBytes);
    std::atomic<int> decodes{0};
    int hooks = 0;
    int decodesAtHook = -1;
    DecodedAhead<std::string> ahead;
    for (size_t i = 0; i < kPictures; ++i) ahead.Pick(i * 2, 100000);  // the plan's numbers
    ahead.BeforeRest([&] {
      ++hooks;
      decodesAtHook = decodes.load();
    });
    ahead.DecodeFirst(
        [&decodes](size_t picture) -> Result<std::string> {
          ++decodes;
          if (picture == 14) return Error{ErrorCode::Malformed, "broken"};
          return "picture " + std::to_string(picture);
        },
        split.firstBytes);
    EXPECT_EQ(decodes.load(), static_cast<int>(split.decodedFirst));
    for (size_t i = 0; i < kPictures; ++i) EXPECT_EQ(ahead.Waiting(i * 2), i >= split.decodedFirst) << i;
    EXPECT_FALSE(ahead.Waiting(1)) << "never picked";

    // The first part is taken without the rest being decoded.
    for (size_t i = 0; i < split.decodedFirst && i < kPictures; ++i) {
      std::optional<Result<std::string>> taken = ahead.Take(i * 2);
      ASSERT_TRUE(taken.has_value());
      EXPECT_EQ(taken->ok(), i != 7);
    }
    EXPECT_EQ(hooks, 0);
    // The rest, all at once, after the hook.
    for (size_t i = split.decodedFirst; i < kPictures; ++i) {
      std::optional<Result<std::string>> taken = ahead.Take(i * 2);
      ASSERT_TRUE(taken.has_value()) << i;
      if (i == 7) {
        EXPECT_FALSE(taken->ok());
      } else {
        ASSERT_TRUE(taken->ok());
        EXPECT_EQ(taken->value(), "picture " + std::to_string(i * 2));
      }
    }
    EXPECT_EQ(hooks, split.decodedFirst < kPictures ? 1 : 0);
    if (hooks == 1) {
      EXPECT_EQ(decodesAtHook, static_cast<int>(split.decodedFirst)) << "the hook comes first";
    }
    EXPECT_EQ(decodes.load(), static_cast<int>(kPictures)) << "each picture decoded once";
    EXPECT_FALSE(ahead.Take(4).has_value()) << "taken already";
    EXPECT_FALSE(ahead.Take(3).has_value()) << "never picked";
  }
}

TEST(DecodedAhead, ClearingDropsTheRestWithoutDecodingIt) {
  int decodes = 0;
  bool hooked = false;
  DecodedAhead<int> ahead;
  for (size_t i = 0; i < 4; ++i) ahead.Pick(i, 10);
  ahead.BeforeRest([&hooked] { hooked = true; });
  ahead.DecodeFirst(
      [&decodes](size_t picture) -> Result<int> {
        ++decodes;
        return static_cast<int>(picture);
      },
      15);
  EXPECT_EQ(decodes, 2);
  ahead.Clear();
  EXPECT_FALSE(ahead.Waiting(3));
  ahead.DecodeRest();
  EXPECT_FALSE(ahead.Take(3).has_value());
  EXPECT_EQ(decodes, 2);
  EXPECT_FALSE(hooked);
}

}  // namespace
}  // namespace glyph::test
