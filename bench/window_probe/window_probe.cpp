// The window program as users start it, watched from inside: the same application object and
// start-up as glyphcrate, plus an event filter that notes when the grid has first been
// painted and put on the screen, then pages through every picture and reports the resident
// memory. It prints, one line each on standard output:
//   painted <number of pictures in the document at that paint>
//   paged rss=<bytes> rgba=<bytes> held=<bytes> pictures=<n>
// and quits. bench/window_start_bench starts it and takes the time from its start to the
// first line.
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/glyphcrate_app.h"
#include "app/start_up_file.h"
#include "document/glyphcrate_doc.h"
#include "framework/win_main.h"
#include "view/glyphcrate_view.h"
#include "view/picture_cache.h"
#include "view/ready_picture.h"
#include "win32/images/image_handles.h"

namespace glyph {
namespace {

CGlyphcrateApp theApp;

uint64_t residentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtoull(line.c_str() + 6, nullptr, 10) * 1024;
  }
  return 0;
}

// Four bytes for every pixel of every picture at its own size.
uint64_t rgbaBytes(const ImageItem& item) {
  if (item.kind == ImageKind::Bitmap) {
    if (const Dib* dib = FindBitmap(item.handle)) {
      return uint64_t{4} * static_cast<uint64_t>(dib->width) * static_cast<uint64_t>(dib->height);
    }
  } else if (const IconImage* icon = FindIcon(item.handle)) {
    const QSize own = IconOwnSize(*icon);
    return uint64_t{4} * static_cast<uint64_t>(own.width()) * static_cast<uint64_t>(own.height());
  }
  return 0;
}

// Scrolls the grid page by page from top to bottom, each page painted and shown, as a user
// paging through does; then reports and quits.
void pageThrough(CGlyphcrateView& view) {
  const int page = std::max(1, view.viewport()->height());
  for (int y = 0; y < view.GetTotalSize().height(); y += page) {
    view.ScrollToPosition(QPoint(0, y));
    view.viewport()->repaint();
    QCoreApplication::processEvents();
  }
  const CGlyphcrateDoc& doc = view.GetDocument();
  uint64_t rgba = 0;
  uint64_t held = 0;
  int pictures = 0;
  for (const ImageItemList* list : {&doc.icons, &doc.bitmaps}) {
    for (const ImageItem& item : *list) {
      rgba += rgbaBytes(item);
      held += static_cast<uint64_t>(DecodedBytes(item.handle, item.kind));
      ++pictures;
    }
  }
  std::printf("paged rss=%llu rgba=%llu held=%llu pictures=%d\n",
              static_cast<unsigned long long>(residentBytes()), static_cast<unsigned long long>(rgba),
              static_cast<unsigned long long>(held), pictures);
  std::fflush(stdout);
  QCoreApplication::exit(0);
}

// A file named at start-up shows its first pictures before its load is over (its path is
// set once it is): paging through waits for the rest.
bool fileNamed = false;

void pageThroughOnceLoaded(CGlyphcrateView* view) {
  if (fileNamed && view->GetDocument().GetPathName().empty()) {
    QTimer::singleShot(1, view, [view] { pageThroughOnceLoaded(view); });
    return;
  }
  pageThrough(*view);
}

class FirstPaintWatch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (done_ || event->type() != QEvent::Paint) return false;
    auto* view = qobject_cast<CGlyphcrateView*>(watched->parent());
    if (view == nullptr || watched != view->viewport()) return false;
    done_ = true;
    // A zero timer runs once this paint, and the flush of the window that follows it, are
    // over: then the pictures are on the screen.
    QTimer::singleShot(0, view, [view] {
      const CGlyphcrateDoc& doc = view->GetDocument();
      std::printf("painted %d\n", doc.icons.Count() + doc.bitmaps.Count());
      std::fflush(stdout);
      // For profiling the start alone.
      if (std::getenv("WINDOW_PROBE_PAINT_ONLY") != nullptr) {
        QCoreApplication::exit(0);
        return;
      }
      pageThroughOnceLoaded(view);
    });
    return false;
  }

 private:
  bool done_ = false;
};

}  // namespace
}  // namespace glyph

static void watchFirstPaint() { qApp->installEventFilter(new glyph::FirstPaintWatch(qApp)); }
Q_COREAPP_STARTUP_FUNCTION(watchFirstPaint)

int main(int argc, char** argv) {
  glyph::fileNamed = argc > 1;
  // As the window program starts.
  // WINDOW_PROBE_NO_READ_AHEAD: as before the file was read while the window is made.
  if (std::getenv("WINDOW_PROBE_NO_READ_AHEAD") == nullptr) glyph::StartReadingStartUpFile(argc, argv);
  return glyph::AfxWinMain(glyph::theApp, argc, argv);
}
