// The ready-to-paint pictures the window keeps: enough for what is in view, never a second
// copy of every picture shown.
#include "view/picture_cache.h"
#include "view_fixture.h"

namespace glyph::test {
namespace {

constexpr qsizetype kMiB = qsizetype{1} << 20;

TEST(ReadyBudget, CoversTheScreensAndAQuarterOfTheDecodedPixels) {
  struct Case {
    qsizetype clientPixels;
    std::optional<qsizetype> decoded;
    qsizetype budget;
  };
  const Case cases[] = {
      {0, std::nullopt, kMinimumBudget},
      {300 * 200, kMiB, kMinimumBudget},                 // small window, small document
      {3840 * 2160, std::nullopt, 2 * 4 * 3840 * 2160},  // two screens' worth
      {1280 * 938, 56 * kMiB, 14 * kMiB},                // a quarter of the decoded pixels
      {1280 * 938, 4000 * kMiB, kMaximumBudget},         // never more than the cap
      {-5, std::nullopt, kMinimumBudget},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clientPixels);
    EXPECT_EQ(ReadyBudget(c.clientPixels, c.decoded), c.budget);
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

TEST_F(ReadyPictures, PagingThroughABigDocumentKeepsAQuarterOfItsPixelsAndPaintsRight) {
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
  for (int y = 0; y < view->GetTotalSize().height(); y += height) {
    view->ScrollToPosition(QPoint(0, y));
    Paint();
  }
  ASSERT_GT(decoded / kDecodedShare, ReadyBudget(600 * 600, std::nullopt)) << "the test needs a big document";
  EXPECT_LE(view->ReadyPictures().Bytes(), decoded / kDecodedShare);
  // What is shown now is still kept, and pictures converted again look the same.
  EXPECT_GT(view->ReadyPictures().Count(), 2);
  view->ScrollToPosition(QPoint(0, 0));
  EXPECT_EQ(Paint(), first);
}

}  // namespace
}  // namespace glyph::test
