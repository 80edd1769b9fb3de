// The About box and its link: texts, the link's look, what a click opens, and when the link
// repaints.
#include <QLabel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "app/about_dlg.h"
#include "app/hyper_link.h"
#include "framework/dialog_units.h"
#include "framework/shell_execute.h"
#include "view/view_fixture.h"

namespace glyph::test {
namespace {

// The lambda captures this, so a Recorder must stay where it was built: a copy would still append
// to the first one's urls. urls is declared before scope, so it is built first and destroyed last,
// and the opener cannot append to a dead vector. Returning true reports the opening as done.
struct Recorder {
  std::vector<QUrl> urls;
  ScopedShellOpener scope{[this](const QUrl& url) {
    urls.push_back(url);
    return true;
  }};
};

// Sends a press and no release, so a link passes these tests only if it acts on the press itself.
// sendEvent delivers at once, which lets callers check the result on the next line.
void Click(QWidget& widget, Qt::MouseButton button = Qt::LeftButton) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), widget.mapToGlobal(QPointF(2, 2)), button,
                    button, Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &press);
}

// With no button down, Qt hands a move only to a widget that has mouse tracking on, so the hover
// test relies on the link having it.
void Move(QWidget& widget, QPointF at) {
  QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &move);
}

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
  int paints = 0;
  // Returns false so the event goes on to the widget; true would swallow the paint that is being
  // counted.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST(AboutBox, ShowsNameVersionLinkAndContact) {
  TestApp();
  CAboutDlg about;
  EXPECT_EQ(about.windowTitle().toStdString(), "About Glyphcrate");
  EXPECT_EQ(about.versionLabel->text().toStdString(), "Glyphcrate 2.0 版");
  EXPECT_EQ(about.okButton->text().toStdString(), "确定");
  EXPECT_TRUE(about.okButton->isDefault());
  EXPECT_EQ(about.contactText, std::string("邮箱: ") + GLYPHCRATE_EMAIL);
  EXPECT_EQ(about.contactEdit->text().toStdString(), about.contactText);
  EXPECT_TRUE(about.contactEdit->isReadOnly());
  EXPECT_FALSE(about.contactEdit->hasFrame());
  EXPECT_EQ(about.link->LinkText().toStdString(), GLYPHCRATE_WEB_SITE);
  EXPECT_EQ(about.link->Url(), GLYPHCRATE_WEB_SITE);
  EXPECT_FALSE(about.iconLabel->pixmap().isNull());
  // This label is looked up among the dialog's children by its text alone.
  bool blog = false;
  for (const QLabel* label : about.findChildren<QLabel*>()) blog |= label->text() == QStringLiteral("博客:");
  EXPECT_TRUE(blog);
  Recorder recorder;
  Click(*about.link);
  ASSERT_EQ(recorder.urls.size(), 1u);
  EXPECT_EQ(recorder.urls[0].toString().toStdString(), GLYPHCRATE_WEB_SITE);
}

// The bounding box of the pixels that differ from background.
QRect InkOf(const QImage& image, QColor background) {
  // A null QRect united with one pixel becomes that pixel, so the first hit starts the box. Pixels
  // at (3,4) and (7,5) give 5 by 2 from (3,4); an image without ink gives an empty rectangle.
  QRect ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) != background) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

TEST(AboutBox, TheLinkShowsItsWholeTextAtScaleOneAndTwo) {
  TestApp();
  CAboutDlg about;
  about.show();
  QCoreApplication::processEvents();
  const HyperLink& link = *about.link;
  const QColor background = about.palette().color(QPalette::Window);
  const QFontMetrics metrics(link.NormalFont());
  ASSERT_GT(metrics.height(), MapDialogRect(BaseUnitsOf(about.font()), 0, 0, 0, 8).height())
      << "the link's font is taller than its template height, or there is nothing to test";
  for (const int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    // The text as the link draws it, with room all round: nothing cut off.
    const int margin = 20;
    // Sizes here are in device pixels: a link of 100 by 14 at scale 2 needs (100 + 40) * 2 = 280
    // by (14 + 40) * 2 = 108. Once the pixel ratio is set, the painter works in logical units, so
    // the same drawing calls serve both scales.
    QImage free((link.width() + 2 * margin) * scale, (link.height() + 2 * margin) * scale,
                QImage::Format_RGB32);
    free.setDevicePixelRatio(scale);
    free.fill(background);
    {
      // The braces end the painter before the image's pixels are read.
      QPainter painter(&free);
      painter.setPen(QColor(0, 0, 255));
      painter.setFont(link.NormalFont());
      // drawText takes the baseline, so adding the ascent puts the top of the font's cell on the
      // control's top edge.
      painter.drawText(QPoint(margin, margin + metrics.ascent()), link.LinkText());
    }
    const QRect freeInk = InkOf(free, background);
    ASSERT_FALSE(freeInk.isEmpty());
    // It lies inside the control, and the control shows the same pixels.
    const QRect control(margin * scale, margin * scale, link.width() * scale, link.height() * scale);
    EXPECT_TRUE(control.contains(freeInk)) << "text " << freeInk.bottom() << " control " << control.bottom();
    QImage shown(link.size() * scale, QImage::Format_RGB32);
    shown.setDevicePixelRatio(scale);
    // Black differs from both the background and the blue text, so a pixel left unpainted fails
    // the comparison.
    shown.fill(Qt::black);
    about.link->render(&shown);
    EXPECT_EQ(shown, free.copy(control).convertToFormat(QImage::Format_RGB32));
    // And the dialog has room for it.
    EXPECT_TRUE(about.rect().contains(link.geometry()));
  }
}

TEST(HyperLink, FontHasAFourteenPixelCellUnderlinedSansSerif) {
  TestApp();
  HyperLink link(QStringLiteral("x"));
  const QFont& font = link.NormalFont();
  EXPECT_LE(QFontMetrics(font).height(), 14);
  QFont larger = font;
  // One pixel larger must overshoot, which together with the check above pins the size to the
  // largest that fits in 14.
  larger.setPixelSize(font.pixelSize() + 1);
  EXPECT_GT(QFontMetrics(larger).height(), 14);
  EXPECT_TRUE(font.underline());
  EXPECT_FALSE(font.italic());
  EXPECT_EQ(font.weight(), QFont::Normal);
  // This is the family asked for, not the one the machine resolves, so the test passes without
  // Arial installed.
  EXPECT_EQ(font.families().front().toStdString(), "Arial");
  EXPECT_TRUE(link.HoverFont().bold() && link.HoverFont().italic());
}

TEST(HyperLink, ClickOpensTheUrlTrimmedAndKeepsItTrimmed) {
  TestApp();
  struct Case {
    const char* url;
    const char* opened;  // nullptr: nothing is opened
  };
  // White space goes from both ends only: the space inside "a b" stays. A blank address trims to
  // nothing, and then a click opens nothing.
  const Case cases[] = {
      {"  https://glyphcrate.example.org/  ", "https://glyphcrate.example.org/"},
      {"\thttps://example.org/a b\n", "https://example.org/a b"},
      {"", nullptr},
      {" \t\r\n ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    HyperLink link(QStringLiteral("link"));
    link.SetUrl(c.url);
    Recorder recorder;
    // The right click comes first, while the recorder is empty, so the count of one below belongs
    // to the left click alone.
    Click(link, Qt::RightButton);
    EXPECT_TRUE(recorder.urls.empty()) << "only the left button opens";
    Click(link);
    if (c.opened == nullptr) {
      EXPECT_TRUE(recorder.urls.empty());
      EXPECT_EQ(link.Url(), "");
    } else {
      ASSERT_EQ(recorder.urls.size(), 1u);
      EXPECT_EQ(recorder.urls[0], QUrl(QString::fromUtf8(c.opened)));
      EXPECT_EQ(link.Url(), c.opened);
    }
  }
}

TEST(HyperLink, RepaintsOnceOnEnteringAndOnceOnLeaving) {
  TestApp();
  QWidget parent;
  parent.resize(200, 40);
  auto* link = new HyperLink(QStringLiteral("https://example.org/"), &parent);
  link->setGeometry(10, 10, 150, 16);
  parent.show();
  // The first paint of the shown window is flushed here, before the counter is installed; later it
  // would be counted as a hover repaint.
  QCoreApplication::processEvents();
  PaintCounter counter;
  link->installEventFilter(&counter);
  Move(*link, QPointF(3, 3));
  EXPECT_TRUE(link->Hovering());
  Move(*link, QPointF(20, 5));
  Move(*link, QPointF(40, 6));
  // No events are processed between the moves and this check, so the link has to repaint within
  // the move event; a paint that was merely scheduled would leave the count at 0.
  EXPECT_EQ(counter.paints, 1);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(link, &leave);
  EXPECT_FALSE(link->Hovering());
  EXPECT_EQ(counter.paints, 2);
}

// A parent whose top-left pixel differs from the rest of its background.
struct CornerParent : QWidget {
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(200, 200, 200));
    // Drawn after the full fill, which would otherwise cover it.
    painter.fillRect(QRect(0, 0, 1, 1), QColor(10, 120, 30));
  }
};

TEST(HyperLink, BackgroundIsTheParentsTopLeftPixelAndTheTextBlue) {
  TestApp();
  CornerParent parent;
  parent.resize(200, 40);
  auto* link = new HyperLink(QStringLiteral("Wy"), &parent);
  // At (20, 10) the link lies over plain grey, so green inside it can only come from the parent's
  // pixel at (0, 0).
  link->setGeometry(20, 10, 150, 16);
  parent.show();
  QCoreApplication::processEvents();
  const QImage shown = link->grab().toImage();
  // Sampled near the bottom right corner, well away from the two letters at the left.
  EXPECT_EQ(shown.pixelColor(shown.width() - 2, shown.height() - 2), QColor(10, 120, 30));
  bool blue = false;
  for (int y = 0; y < shown.height(); ++y) {
    // One pure blue pixel is enough, since smoothed edges blend with the background.
    for (int x = 0; x < 30; ++x) blue |= shown.pixelColor(x, y) == QColor(0, 0, 255);
  }
  EXPECT_TRUE(blue);
}

}  // namespace
}  // namespace glyph::test
