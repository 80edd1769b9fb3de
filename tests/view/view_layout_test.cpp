// Positions, gaps, sections, the separator and the scrollable size of the grid, read from
// the items and from the pixels of a paint.
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "view_fixture.h"

namespace glyph::test {
namespace {

constexpr uint32_t kA = 0x2040C0;
constexpr uint32_t kB = 0x30A050;
constexpr uint32_t kC = 0xC08020;

using GridLayout = ViewTest;

TEST_F(GridLayout, EmptyDocumentShowsOnlyBackgroundAndReservesSectionSpace) {
  const QImage shown = Paint();
  for (QPoint p : {QPoint(0, 0), QPoint(150, 100), QPoint(299, 199)}) {
    EXPECT_EQ(Rgb(shown, p.x(), p.y()), kGrey);
  }
  EXPECT_EQ(view->GetTotalSize(), QSize(308, 105));  // client width + 8 by 5 + 100
  for (DisplayFilter f :
       {DisplayFilter::StandardIconsOnly, DisplayFilter::BitmapsOnly, DisplayFilter::IconsOnly}) {
    view->displayFilter = static_cast<int32_t>(f);
    view->UpdateLayout();
    EXPECT_EQ(view->GetTotalSize(), QSize(308, 5)) << static_cast<int>(f);
  }
  view->displayFilter = 7;  // outside the table: no pass runs
  view->UpdateLayout();
  EXPECT_EQ(view->GetTotalSize(), QSize(308, 5));
}

TEST_F(GridLayout, ThreeHundredPixelClientWrapsTheThirdOfThreeWidePictures) {
  AddIcon(100, 32, kA);
  AddIcon(100, 32, kB);
  AddIcon(100, 32, kC);
  Update();
  const QImage shown = Paint();
  const ImageItemList& icons = doc->icons;
  EXPECT_EQ(QPoint(icons.At(0).drawX, icons.At(0).drawY), QPoint(8, 5));
  EXPECT_EQ(QPoint(icons.At(1).drawX, icons.At(1).drawY), QPoint(118, 5));
  EXPECT_EQ(QPoint(icons.At(2).drawX, icons.At(2).drawY), QPoint(8, 47));
  // Pixels: each picture's corners, and the background right around them.
  EXPECT_EQ(Rgb(shown, 8, 5), kA);
  EXPECT_EQ(Rgb(shown, 107, 36), kA);
  EXPECT_EQ(Rgb(shown, 7, 5), kGrey);
  EXPECT_EQ(Rgb(shown, 8, 4), kGrey);
  EXPECT_EQ(Rgb(shown, 108, 5), kGrey);  // the 10-pixel gap
  EXPECT_EQ(Rgb(shown, 117, 5), kGrey);
  EXPECT_EQ(Rgb(shown, 118, 5), kB);
  EXPECT_EQ(Rgb(shown, 218, 5), kGrey);
  EXPECT_EQ(Rgb(shown, 8, 46), kGrey);  // the 10-pixel row gap
  EXPECT_EQ(Rgb(shown, 8, 47), kC);
  EXPECT_EQ(Rgb(shown, 107, 78), kC);
  EXPECT_EQ(Rgb(shown, 108, 47), kGrey);
  // Rows end at 47 + 32 + 10 = 89; the empty bitmap section still reserves 100.
  EXPECT_EQ(view->GetTotalSize(), QSize(308, 189));
}

TEST_F(GridLayout, PictureStaysOnARowOnlyWithTheLeftMarginFreeOnTheRight) {
  // Painting wraps at 308 (the total width). The second picture would end at 303, inside
  // 308 but not 8 pixels inside it, so it starts a new row.
  AddIcon(145, 20, kA);
  AddIcon(145, 20, kB);
  AddIcon(140, 20, kC);  // would end at 163 + 140 = 303 as well
  Update();
  Paint();
  EXPECT_EQ(QPoint(doc->icons.At(1).drawX, doc->icons.At(1).drawY), QPoint(8, 35));
  EXPECT_EQ(QPoint(doc->icons.At(2).drawX, doc->icons.At(2).drawY), QPoint(8, 65));
}

TEST_F(GridLayout, SeparatorAndBitmapSectionFollowTheTallestIconOfTheLastRow) {
  SetClient(300, 300);
  AddIcon(100, 32, kA);
  AddIcon(100, 32, kA);
  AddIcon(100, 20, kA);  // second row: at 8 and 118, 48 high at most
  AddIcon(40, 48, kB);
  AddBitmap(60, 30, kC);
  Update();
  const QImage shown = Paint();
  const ImageItem& last = doc->icons.At(3);
  ASSERT_EQ(QPoint(doc->icons.At(2).drawX, doc->icons.At(2).drawY), QPoint(8, 47));
  ASSERT_EQ(QPoint(last.drawX, last.drawY), QPoint(118, 47));
  const int bottom = last.drawY + last.height;  // 95: the first row below the picture
  const int line = bottom + 60;
  // The line runs from x = 0 to the paint's right edge (client width + 8: past the client).
  EXPECT_EQ(Rgb(shown, 0, bottom + 59), kGrey);
  EXPECT_EQ(Rgb(shown, 0, line), kSeparator);
  EXPECT_EQ(Rgb(shown, 299, line), kSeparator);
  EXPECT_EQ(Rgb(shown, 150, line + 1), kGrey);
  const ImageItem& bitmap = doc->bitmaps.At(0);
  EXPECT_EQ(QPoint(bitmap.drawX, bitmap.drawY), QPoint(8, bottom + 110));
  EXPECT_EQ(Rgb(shown, 8, bottom + 110), kC);
  EXPECT_EQ(Rgb(shown, 8, bottom + 109), kGrey);
  // Layout: icons end at 105, +100, the bitmap row 30 + 10.
  EXPECT_EQ(view->GetTotalSize().height(), bottom + 10 + 100 + 40);
}

TEST_F(GridLayout, AllImagesSectionsWhenOneListIsEmpty) {
  // Icons only: no separator, but the scrollable height keeps the 100 below them.
  AddIcon(32, 32, kA);
  Update();
  QImage shown = Paint();
  for (int y = 37; y < 200; ++y) ASSERT_EQ(Rgb(shown, 0, y), kGrey) << y;
  EXPECT_EQ(view->GetTotalSize().height(), 5 + 42 + 100);

  // Bitmaps only: drawn from y = 5, counted from y = 105.
  doc->DestroyIcons();
  AddBitmap(32, 32, kC);
  Update();
  shown = Paint();
  EXPECT_EQ(QPoint(doc->bitmaps.At(0).drawX, doc->bitmaps.At(0).drawY), QPoint(8, 5));
  EXPECT_EQ(Rgb(shown, 8, 5), kC);
  EXPECT_EQ(view->GetTotalSize().height(), 105 + 42);
}

// Cursors, when there are any, are a third section of all pictures, below a separator of
// their own; alone under their filter they start at the top. A click selects one.
TEST_F(GridLayout, CursorsFollowTheBitmapsInASectionOfTheirOwn) {
  SetClient(300, 300);
  AddIcon(32, 32, kA);
  AddBitmap(60, 30, kB);
  ImageItem& cursor = AddIcon(20, 20, kC, &doc->cursors);
  cursor.kind = ImageKind::Cursor;
  cursor.hotspotX = 4;
  Update();
  const QImage shown = Paint();
  const ImageItem& bitmap = doc->bitmaps.At(0);
  const ImageItem& placed = doc->cursors.At(0);
  const int bottom = bitmap.drawY + bitmap.height;
  EXPECT_EQ(QPoint(placed.drawX, placed.drawY), QPoint(8, bottom + 110));
  EXPECT_EQ(Rgb(shown, 0, bottom + 60), kSeparator);
  EXPECT_EQ(Rgb(shown, 8, bottom + 110), kC);
  EXPECT_EQ(view->GetTotalSize().height(), bottom + 10 + 100 + 30);

  view->OnLButtonDown(QPoint(10, bottom + 112));
  EXPECT_EQ(doc->selected, &doc->cursors.At(0));
  EXPECT_NE(view->StatusText().find("(4, 0)"), std::string::npos) << view->StatusText();

  view->displayFilter = static_cast<int32_t>(DisplayFilter::CursorsOnly);
  Update();
  const QImage alone = Paint();
  EXPECT_EQ(QPoint(doc->cursors.At(0).drawX, doc->cursors.At(0).drawY), QPoint(8, 5));
  EXPECT_EQ(Rgb(alone, 8, 5), kC);
  EXPECT_EQ(view->GetTotalSize().height(), 5 + 30);
}

TEST_F(GridLayout, PictureRecordedAsZeroByZeroAdvancesByTheGapAndDrawsAtItsOwnSize) {
  // The icon is 32 by 32, its record says 0 by 0.
  ImageItem& zero = AddIcon(32, 32, kA);
  zero.width = 0;
  zero.height = 0;
  AddIcon(16, 16, kB);
  Update();
  const QImage shown = Paint();
  EXPECT_EQ(QPoint(doc->icons.At(0).drawX, doc->icons.At(0).drawY), QPoint(8, 5));
  EXPECT_EQ(QPoint(doc->icons.At(1).drawX, doc->icons.At(1).drawY), QPoint(18, 5));
  EXPECT_EQ(Rgb(shown, 8, 5), kA);
  EXPECT_EQ(Rgb(shown, 18, 5), kB);   // the neighbour is drawn over it
  EXPECT_EQ(Rgb(shown, 39, 36), kA);  // its own size reaches past the neighbour
  EXPECT_EQ(Rgb(shown, 40, 36), kGrey);
}

TEST_F(GridLayout, ClientNarrowerThanWidestPicturePlusSixteen) {
  SetClient(100, 200);
  AddIcon(95, 10, kA);
  AddIcon(10, 10, kB);
  Update();
  Paint();
  // The layout's right edge becomes 8 + 95; the total width 95 + 16.
  EXPECT_EQ(view->GetTotalSize().width(), 111);
  EXPECT_EQ(QPoint(doc->icons.At(1).drawX, doc->icons.At(1).drawY), QPoint(8, 25));
}

TEST_F(GridLayout, ResizingRewrapsOnlyWhenWiderThanTheTotalWidth) {
  for (int i = 0; i < 4; ++i) AddIcon(60, 20, kA);  // 8, 78, 148, 218 fit in 300
  Update();
  Paint();
  const QSize laidOut = view->GetTotalSize();
  ASSERT_EQ(doc->icons.At(3).drawY, 5);

  // Narrower: rows stay, wrapped at the old total width; the scrollable size stays.
  SetClient(150, 200);
  Paint();
  EXPECT_EQ(doc->icons.At(3).drawY, 5);
  EXPECT_EQ(view->GetTotalSize(), laidOut);
  EXPECT_EQ(view->horizontalScrollBar()->maximum(), laidOut.width() - 150);

  // Wider than the total width, then narrower than the first layout: painting wraps at the
  // wider client width.
  SetClient(100, 200);
  Update();  // total width now 108
  Paint();
  EXPECT_EQ(doc->icons.At(1).drawY, 35);
  SetClient(300, 200);
  Paint();
  EXPECT_EQ(doc->icons.At(3).drawY, 5);
  EXPECT_EQ(view->GetTotalSize().width(), 108);
}

TEST_F(GridLayout, LayoutSetsScrollRangesAndReturnsToTheTopLeftCorner) {
  SetClient(200, 100, /*bars=*/true);
  for (int i = 0; i < 20; ++i) AddIcon(80, 40, kA);
  Update();
  const QSize total = view->GetTotalSize();
  const QSize client = view->viewport()->size();
  QScrollBar* v = view->verticalScrollBar();
  EXPECT_EQ(v->maximum(), total.height() - client.height());
  EXPECT_EQ(view->horizontalScrollBar()->maximum(), std::max(0, total.width() - client.width()));
  // Arrow clicks move by a hundredth of the size, page clicks by a tenth.
  EXPECT_EQ(v->singleStep(), std::max(1, total.height() / 100));
  v->setValue(0);
  v->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(v->value(), total.height() / 10);

  v->setValue(v->maximum());
  Update();
  EXPECT_EQ(view->GetScrollPosition(), QPoint(0, 0));
  // Painting or resizing does not lay out again.
  v->setValue(30);
  Paint();
  SetClient(220, 120, true);
  EXPECT_EQ(view->GetTotalSize(), total);
  EXPECT_EQ(view->GetScrollPosition().y(), 30);
}

TEST_F(GridLayout, KeysPageByTheAreaInViewAndStepByAFewRowsWithoutSelecting) {
  SetClient(300, 600, /*bars=*/true);
  for (int i = 0; i < 1200; ++i) AddIcon(32, 32, kA);
  AddBitmap(700, 40, kB);  // wider than the client: there is a horizontal range too
  Update();
  Paint();
  doc->selected = &doc->icons.At(3);
  const ImageItem* selected = doc->selected;
  QScrollBar* h = view->horizontalScrollBar();
  QScrollBar* v = view->verticalScrollBar();
  const int page = view->viewport()->height() - scrolling::kPageOverlap;
  ASSERT_GT(v->maximum(), 3 * page) << "the test needs several pages";
  ASSERT_GT(h->maximum(), scrolling::kLineStep);
  EXPECT_EQ(scrolling::kLineStep, 126);
  // A small window keeps a tenth of its height rather than a whole row.
  EXPECT_EQ(scrolling::PageStep(938), 896);
  EXPECT_EQ(scrolling::PageStep(100), 90);
  EXPECT_EQ(scrolling::PageStep(1), 1);

  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QPoint expected;
  };
  const Case cases[] = {
      {Qt::Key_PageDown, Qt::NoModifier, {0, page}},
      {Qt::Key_PageDown, Qt::NoModifier, {0, 2 * page}},
      {Qt::Key_PageUp, Qt::NoModifier, {0, page}},
      {Qt::Key_Down, Qt::NoModifier, {0, page + 126}},
      {Qt::Key_Up, Qt::NoModifier, {0, page}},
      {Qt::Key_Right, Qt::NoModifier, {126, page}},
      {Qt::Key_Left, Qt::NoModifier, {0, page}},
      {Qt::Key_End, Qt::NoModifier, {0, v->maximum()}},
      {Qt::Key_PageDown, Qt::NoModifier, {0, v->maximum()}},  // stays at the bottom
      {Qt::Key_Home, Qt::NoModifier, {0, 0}},
      {Qt::Key_PageUp, Qt::NoModifier, {0, 0}},  // stays at the top
      {Qt::Key_Right, Qt::NoModifier, {126, 0}},
      {Qt::Key_End, Qt::ControlModifier, {0, v->maximum()}},
      {Qt::Key_Right, Qt::NoModifier, {126, v->maximum()}},
      {Qt::Key_Home, Qt::ControlModifier, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QKeySequence(static_cast<int>(c.modifiers) | c.key).toString().toStdString());
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
    QCoreApplication::sendEvent(view.get(), &press);
    EXPECT_TRUE(press.isAccepted());
    EXPECT_EQ(view->GetScrollPosition(), c.expected);
    EXPECT_EQ(doc->selected, selected) << "a key changed the selection";
  }
  // The scroll bar's own page clicks keep the framework's tenth of the scrollable size.
  v->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(v->value(), view->GetTotalSize().height() / 10);
}

TEST_F(GridLayout, AWheelNotchMovesAFewRowsOverTheGridAndOverTheScrollBar) {
  SetClient(300, 400, /*bars=*/true);
  for (int i = 0; i < 300; ++i) AddIcon(32, 32, kA);
  Update();
  QScrollBar* v = view->verticalScrollBar();
  const auto wheel = [&](QObject* target, QPoint angle, QPoint pixels = QPoint()) {
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), pixels, angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &event);
  };
  wheel(view->viewport(), {0, -120});  // one notch towards the user: down
  EXPECT_EQ(v->value(), 126);
  wheel(view->viewport(), {0, -240});
  EXPECT_EQ(v->value(), 126 + 252);
  wheel(v, {0, 120});  // over the scroll bar: the same step
  EXPECT_EQ(v->value(), 252);
  wheel(view->viewport(), {0, -60});  // half a notch of a fine wheel
  EXPECT_EQ(v->value(), 252 + 63);
  wheel(view->viewport(), {0, -120}, {0, -17});  // a touchpad's pixels win
  EXPECT_EQ(v->value(), 252 + 63 + 17);
  wheel(view->viewport(), {0, 12000});
  EXPECT_EQ(v->value(), 0);
}

TEST_F(GridLayout, ScrolledPaintShowsTheAreaAtTheScrollPosition) {
  SetClient(300, 100);
  for (int i = 0; i < 12; ++i) AddIcon(100, 32, i == 8 ? kC : kA);  // rows of two
  Update();
  view->ScrollToPosition(QPoint(0, 168));  // row 4 (icons 8 and 9) starts at 5 + 4 * 42
  const QImage shown = Paint();
  const ImageItem& ninth = doc->icons.At(8);
  EXPECT_EQ(QPoint(ninth.drawX, ninth.drawY), QPoint(8, 173));
  EXPECT_EQ(Rgb(shown, 8, 5), kC);
  EXPECT_EQ(Rgb(shown, 8, 4), kGrey);
}

}  // namespace
}  // namespace glyph::test
