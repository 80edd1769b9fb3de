// The ready-to-paint pictures the window keeps: enough for the screens in and around view,
// never a second copy of every picture shown.
#include <algorithm>
#include <limits>

#include "view/picture_cache.h"
#include "view_fixture.h"

namespace glyph::test {
namespace {

TEST(ReadyBudget, CoversTwoScreensWithAFloorAndACap) {
  struct Case {
    qsizetype clientPixels;
    qsizetype budget;
  };
  const Case cases[] = {
      {0, kMinimumBudget},
      {-5, kMinimumBudget},
      {300 * 200, kMinimumBudget},       // a small window keeps the floor
      {1280 * 938, 2 * 4 * 1280 * 938},  // two screens' worth
      {3840 * 2160, 2 * 4 * 3840 * 2160},
      {16384 * 16384, kMaximumBudget},                          // never more than the cap
      {std::numeric_limits<qsizetype>::max(), kMaximumBudget},  // and no overflow on the way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clientPixels);
    EXPECT_EQ(ReadyBudget(c.clientPixels), c.budget);
  }
}

using ReadyPictures = ViewTest;

TEST_F(ReadyPictures, SmallDocumentsKeepEveryPictureShown) {
  SetClient(300, 200);
  for (int i = 0; i < 20; ++i) AddIcon(32, 32, 0x102030u * static_cast<uint32_t>(i + 1));
  Update();
  Paint();
  EXPECT_EQ(view->ReadyPictures().Count(), 20);
  EXPECT_EQ(view->ReadyPictures().Bytes(), 20 * 32 * 32 * 4);
}

TEST_F(ReadyPictures, PagingThroughABigDocumentKeepsTwoScreensWorthAndPaintsRight) {
  SetClient(600, 600);
  // 240 icons of 256 by 256 at 24 bits: about 48 MiB behind the handles, two a row.
  qsizetype decoded = 0;
  for (int i = 0; i < 240; ++i) {
    const ImageItem& item = AddIcon(256, 256, 0x010203u * static_cast<uint32_t>(i % 80 + 1));
    decoded += DecodedBytes(item.handle, ImageKind::Icon);
  }
  Update();
  const QImage first = Paint();
  const int height = view->viewport()->height();
  const qsizetype budget = ReadyBudget(qsizetype{view->viewport()->width()} * height);
  qsizetype most = 0;
  for (int y = 0; y < view->GetTotalSize().height(); y += height) {
    view->ScrollToPosition(QPoint(0, y));
    Paint();
    most = std::max(most, view->ReadyPictures().Bytes());
  }
  ASSERT_GT(decoded / 4, budget) << "the test needs a big document";
  // The budget binds at every page, and is used: the pictures of the last screens stay.
  EXPECT_LE(most, budget);
  EXPECT_GT(view->ReadyPictures().Bytes(), budget / 2);
  // What is shown now is still kept, and pictures converted again look the same.
  EXPECT_GT(view->ReadyPictures().Count(), 2);
  view->ScrollToPosition(QPoint(0, 0));
  EXPECT_EQ(Paint(), first);
}

}  // namespace
}  // namespace glyph::test
