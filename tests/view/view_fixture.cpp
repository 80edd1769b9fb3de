#include "view_fixture.h"

#include <QCoreApplication>
#include <QPainter>
#include <QScrollBar>

#include "win32/images/image_handles.h"

namespace glyph::test {

namespace {

// Made on first use and destroyed when the tests end, before the exit handlers run: Qt's
// own objects must not outlive it.
std::unique_ptr<QApplication>& ownedApp() {
  static std::unique_ptr<QApplication> app;
  return app;
}

class QtAppEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { ownedApp().reset(); }
};

[[maybe_unused]] ::testing::Environment* const qtAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);

}  // namespace

QApplication& TestApp() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  static int argc = 1;
  static char name[] = "ui_tests";
  static char* argv[] = {name, nullptr};
  // Headless unless told otherwise, also when run by hand outside CTest.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The program uses the desktop's own file dialogs where there are any; the tests drive
  // Qt's own, whatever desktop they run on.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  ownedApp() = std::make_unique<QApplication>(argc, argv);
  return *ownedApp();
}

ViewTest::ViewTest() : liveAtStart(LiveObjectCount()) {
  TestApp();
  doc = std::make_unique<CGlyphcrateDoc>(ui);
  view = std::make_unique<CGlyphcrateView>(*doc, status);
  ui.view = view.get();
  SetClient(300, 200);
  view->show();
  QCoreApplication::processEvents();
  Update();
}

ViewTest::~ViewTest() {
  ui.view = nullptr;
  view.reset();
  doc.reset();
  EXPECT_EQ(LiveObjectCount(), liveAtStart) << "a handle was leaked or released twice";
}

void ViewTest::SetClient(int width, int height, bool bars) {
  const Qt::ScrollBarPolicy policy = bars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  view->setHorizontalScrollBarPolicy(policy);
  view->setVerticalScrollBarPolicy(policy);
  view->resize(width, height);
  QCoreApplication::processEvents();
}

ImageItem& ViewTest::AddIcon(int width, int height, uint32_t rgb, ImageItemList* list) {
  ImageItem item;
  item.handle = MakeIcon(width, height, rgb);
  item.kind = ImageKind::Icon;
  item.width = static_cast<uint16_t>(width);
  item.height = static_cast<uint16_t>(height);
  item.planes = 1;
  item.bitCount = 24;
  item.SetSourcePath("/data/icons.dll");
  doc->icons.Append(item);
  if (list != nullptr) list->Append(item);  // standardIcons shares the handle
  return list != nullptr ? list->Back() : doc->icons.Back();
}

ImageItem& ViewTest::AddBitmap(int width, int height, uint32_t rgb) {
  ImageItem item;
  item.handle = MakeBitmap(width, height, rgb);
  item.kind = ImageKind::Bitmap;
  item.width = static_cast<uint16_t>(width);
  item.height = static_cast<uint16_t>(height);
  item.planes = 1;
  item.bitCount = 24;
  item.SetSourcePath("/data/pictures.bmp");
  doc->bitmaps.Append(item);
  return doc->bitmaps.Back();
}

QImage ViewTest::Paint() {
  QImage image(view->viewport()->size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  view->PaintClient(painter);
  return image;
}

uint32_t ViewTest::Rgb(const QImage& image, int x, int y) {
  if (!image.rect().contains(x, y)) return 0xFFFFFFFFu;
  return image.pixel(x, y) & 0xFFFFFFu;
}

}  // namespace glyph::test
