// Clicks that select by the recorded positions, the red frame, and the colour pane.
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include "view_fixture.h"

namespace glyph::test {
namespace {

constexpr uint32_t kA = 0x2040C0;
constexpr uint32_t kB = 0x30A050;

// Four 100 by 40 pictures, two a row: (8, 5), (118, 5), (8, 55), (118, 55).
class Selection : public ViewTest {
 protected:
  Selection() {
    for (int i = 0; i < 4; ++i) AddIcon(100, 40, i % 2 == 0 ? kA : kB);
    Update();
    Paint();  // records the positions clicks are tested against
  }
  int SelectedIndex() const { return doc->selected == nullptr ? -1 : doc->icons.IndexOf(doc->selected); }
  void Click(QPoint client) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(client),
                      QPointF(view->viewport()->mapToGlobal(client)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &press);
  }
};

TEST_F(Selection, ClickSelectsTheCellUnderThePointOrNothing) {
  struct Case {
    QPoint point;
    int selected;
    const char* what;
  };
  const Case cases[] = {
      {{8, 5}, 0, "top-left pixel"},
      {{107, 44}, 0, "bottom-right pixel"},
      {{108, 20}, -1, "right edge: the gap"},
      {{113, 20}, -1, "the gap, on the neighbours' shared frame line"},
      {{118, 5}, 1, "the right-hand neighbour"},
      {{4, 20}, -1, "the frame's 5-pixel margin"},
      {{50, 45}, -1, "row gap"},
      {{120, 94}, 3, "second row"},
      {{120, 95}, -1, "just below it"},
  };
  for (const Case& c : cases) {
    doc->selected = &doc->icons.At(2);
    Click(c.point);
    EXPECT_EQ(SelectedIndex(), c.selected) << c.what;
  }
}

TEST_F(Selection, FrameLiesFivePixelsOutsideThePictureAndFollowsTheSelection) {
  Click({10, 60});
  ASSERT_EQ(SelectedIndex(), 2);  // (8, 55), 100 by 40
  QImage shown = Paint();
  // Columns x-6, x-5 and x+w+4, x+w+5; rows y-6, y-5 and y+h+4, y+h+5; two pixels wide.
  for (int x : {2, 3, 112, 113}) EXPECT_EQ(Rgb(shown, x, 75), kRed) << x;
  for (int x : {1, 4, 111, 114}) EXPECT_EQ(Rgb(shown, x, 75), kGrey) << x;
  for (int y : {49, 50, 99, 100}) EXPECT_EQ(Rgb(shown, 60, y), kRed) << y;
  for (int y : {48, 51, 98, 101}) EXPECT_EQ(Rgb(shown, 60, y), kGrey) << y;
  for (QPoint corner : {QPoint(2, 49), QPoint(113, 49), QPoint(2, 100), QPoint(113, 100)}) {
    EXPECT_EQ(Rgb(shown, corner.x(), corner.y()), kRed);
  }
  EXPECT_EQ(Rgb(shown, 8, 55), kA);  // the picture itself is untouched

  // The neighbour: its frame shares the gap's middle columns and is whole.
  Click({120, 60});
  ASSERT_EQ(SelectedIndex(), 3);
  shown = Paint();
  for (int y = 49; y <= 100; ++y) ASSERT_EQ(Rgb(shown, 112, y), kRed) << y;
  for (int y = 49; y <= 100; ++y) ASSERT_EQ(Rgb(shown, 113, y), kRed) << y;
  EXPECT_EQ(Rgb(shown, 2, 75), kGrey);  // the old frame is gone

  // Clicking it again keeps it; a click into the gap clears it.
  Click({120, 60});
  EXPECT_EQ(SelectedIndex(), 3);
  Click({114, 60});
  EXPECT_EQ(SelectedIndex(), -1);
  shown = Paint();
  EXPECT_EQ(Rgb(shown, 112, 75), kGrey);
  EXPECT_EQ(Rgb(shown, 224, 75), kGrey);
}

TEST_F(Selection, WindowFollowsClicksAndScrolling) {
  // What the window shows after the events are handled, not a fresh paint.
  const auto onScreen = [&] {
    QCoreApplication::processEvents();
    const QPoint origin = view->viewport()->mapTo(view->window(), QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(view->window()->winId(), origin.x(), origin.y(), 300, 200)
        .toImage();
  };
  QImage shown = onScreen();
  if (shown.isNull() || Rgb(shown, 150, 150) != kGrey)
    GTEST_SKIP() << "the platform cannot read the window back";
  Click({10, 60});
  shown = onScreen();
  EXPECT_EQ(Rgb(shown, 3, 75), kRed);
  Click({120, 60});
  shown = onScreen();
  EXPECT_EQ(Rgb(shown, 3, 75), kGrey);
  EXPECT_EQ(Rgb(shown, 112, 75), kRed);
  EXPECT_EQ(Rgb(shown, 223, 75), kRed);

  // Scrolling moves what is shown and paints the strip that comes into view.
  SetClient(300, 200);
  doc->selected = nullptr;                                 // appending moves the items, as a load does
  for (int i = 0; i < 8; ++i) AddIcon(100, 40, 0x5060F0);  // rows at y = 105, 155, 205 and 255
  Update();
  onScreen();
  view->ScrollToPosition({0, 30});
  shown = onScreen();
  EXPECT_EQ(Rgb(shown, 8, 20), kGrey);       // logical (8, 50): the row gap
  EXPECT_EQ(Rgb(shown, 8, 25), kA);          // logical (8, 55)
  EXPECT_EQ(Rgb(shown, 8, 174), kGrey);      // logical (8, 204)
  EXPECT_EQ(Rgb(shown, 8, 199), 0x5060F0u);  // logical (8, 229): came into view
}

TEST_F(Selection, AfterScrollingTheSamePointSelectsAnotherPicture) {
  SetClient(300, 60);
  view->ScrollToPosition({0, 50});
  Paint();
  Click({10, 10});  // logical (10, 60)
  EXPECT_EQ(SelectedIndex(), 2);
  view->ScrollToPosition({0, 0});
  Paint();
  Click({10, 10});
  EXPECT_EQ(SelectedIndex(), 0);
}

TEST_F(Selection, ColourPaneReadsWhatIsShownAtThePointer) {
  SetClient(300, 60);
  struct Case {
    QPoint point;
    const char* text;
  };
  const Case unscrolled[] = {
      {{150, 50}, "RGB = (128 128 128)"},  // row gap
      {{8, 5}, "RGB = (32 64 192)"},      {{118, 5}, "RGB = (48 160 80)"},
      {{-1, 10}, "RGB = (255 255 255)"},  // no pixel there to read
      {{300, 10}, "RGB = (255 255 255)"},
  };
  for (const Case& c : unscrolled) {
    view->OnMouseMove(c.point);
    EXPECT_EQ(status.colourPane, c.text) << c.point.x() << "," << c.point.y();
  }
  // After scrolling, the same point reads the colour now shown there.
  view->ScrollToPosition({0, 50});
  view->OnMouseMove({150, 10});  // logical (150, 60): the second row's right-hand picture
  EXPECT_EQ(status.colourPane, "RGB = (48 160 80)");
  QMouseEvent move(QEvent::MouseMove, QPointF(150, 0), QPointF(view->viewport()->mapToGlobal(QPoint(150, 0))),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view->viewport(), &move);
  EXPECT_EQ(status.colourPane, "RGB = (128 128 128)");
}

}  // namespace
}  // namespace glyph::test
