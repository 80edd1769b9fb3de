// Painting the grid: a full paint of a window-sized client area, the strip a scroll step
// exposes, and the layout, against the number of icons in the document; and the memory the
// window keeps after painting every picture of a big icon module, against its decoded pixels.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>
#include <optional>

#include "document/display_filter.h"
#include "document/document_ui.h"
#include "document/glyphcrate_doc.h"
#include "win32/images/image_handles.h"
#include "support/bench_module.h"
#include "support/silent_document_ui.h"
#include "view/glyphcrate_view.h"
#include "view/picture_cache.h"

namespace glyph {
namespace {

class BenchUi : public test::SilentDocumentUi {
 public:
  CGlyphcrateView* view = nullptr;
  std::optional<DisplayFilter> ActiveViewFilter() const override {
    if (view == nullptr) return std::nullopt;
    return static_cast<DisplayFilter>(view->displayFilter);
  }
  void UpdateAllViews() override {
    if (view != nullptr) view->OnUpdate();
  }
};

struct NullStatus : StatusSink {
  void SetMessageText(const std::string& utf8) override { benchmark::DoNotOptimize(utf8.data()); }
  void SetPaneText(int, const std::string&) override {}
};

// Made in main before any widget and destroyed before the exit handlers run.
QApplication* theApp = nullptr;

// A 32 by 32, 32-bit icon with alpha, a different colour for each.
HICON MakeIcon(uint32_t seed) {
  IconImage icon;
  Dib colour;
  colour.width = 32;
  colour.height = 32;
  colour.bitCount = 32;
  colour.hasAlpha = true;
  colour.bits.resize(static_cast<size_t>(colour.stride()) * 32);
  for (size_t i = 0; i < colour.bits.size(); i += 4) {
    colour.bits[i] = static_cast<uint8_t>(seed);
    colour.bits[i + 1] = static_cast<uint8_t>(seed >> 8);
    colour.bits[i + 2] = static_cast<uint8_t>(i);
    colour.bits[i + 3] = static_cast<uint8_t>(i % 7 == 0 ? 0 : 255);
  }
  icon.color = std::move(colour);
  icon.mask.width = 32;
  icon.mask.height = 32;
  icon.mask.bitCount = 1;
  icon.mask.palette = {RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0}};
  icon.mask.bits.assign(static_cast<size_t>(icon.mask.stride()) * 32, 0);
  return CreateIconHandle(std::move(icon));
}

// A document of `count` icons shown in a 1280 by 800 view.
struct Scene {
  explicit Scene(int count) : doc(ui), view(doc, status) {
    ui.view = &view;
    for (int i = 0; i < count; ++i) {
      ImageItem item;
      item.handle = MakeIcon(static_cast<uint32_t>(i) * 2654435761u);
      item.kind = ImageKind::Icon;
      item.width = 32;
      item.height = 32;
      item.planes = 1;
      item.bitCount = 32;
      doc.icons.Append(item);
    }
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(1280, 800);
    view.show();
    QCoreApplication::processEvents();
    view.OnUpdate();
  }
  ~Scene() { ui.view = nullptr; }

  BenchUi ui;
  CGlyphcrateDoc doc;
  NullStatus status;
  CGlyphcrateView view;
};

void BM_FullPaint(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  scene.view.ScrollToPosition(QPoint(0, scene.view.GetTotalSize().height() / 2));
  QImage target(scene.view.viewport()->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&target);
    scene.view.PaintClient(painter);
  }
  state.counters["items"] = static_cast<double>(state.range(0));
}

// What a scroll by one 40-pixel step repaints when the shown pixels are moved.
void BM_ScrolledStripPaint(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  scene.view.ScrollToPosition(QPoint(0, scene.view.GetTotalSize().height() / 2));
  QImage target(scene.view.viewport()->size(), QImage::Format_RGB32);
  const QRect strip(0, 760, 1280, 40);
  for (auto _ : state) {
    QPainter painter(&target);
    painter.setClipRect(strip);
    scene.view.PaintClient(painter, strip);
  }
}

// A real scroll step of the shown window, events handled.
void BM_ScrollStep(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  const int bottom = scene.view.GetTotalSize().height() - 800;
  int y = 0;
  for (auto _ : state) {
    y = (y + 40) % std::max(bottom, 1);
    scene.view.ScrollToPosition(QPoint(0, y));
    QCoreApplication::processEvents();
  }
}

void BM_Layout(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.view.UpdateLayout();
  }
}

// A module like a system library's icon collection: 220 groups, each a 256-pixel PNG and
// 48, 32 and 16 pixels at 32 and at 8 bits (about 60 MiB decoded).
constexpr int kBigModuleGroups = 220;

const std::string& BigModule() {
  static bench::ScratchDir dir;
  static const std::string path = [] {
    const bench::Bytes ico = bench::IcoFile({{256, 32, bench::ArtPng(256)},
                                             {48, 32, bench::ArtDibIcon(48, 32)},
                                             {32, 32, bench::ArtDibIcon(32, 32)},
                                             {16, 32, bench::ArtDibIcon(16, 32)},
                                             {48, 8, bench::ArtDibIcon(48, 8)},
                                             {32, 8, bench::ArtDibIcon(32, 8)},
                                             {16, 8, bench::ArtDibIcon(16, 8)}});
    return bench::BuildIconModule(dir, kBigModuleGroups, ico);
  }();
  return path;
}

// Every picture of the big module painted, page by page, in a 1280 by 938 client area (a
// maximised window on a 1280 by 1024 screen). Reports the bytes behind the handles, the
// ready pictures the window keeps afterwards, and their sum against the decoded bytes.
void BM_PaintEveryPictureOfABigModule(benchmark::State& state) {
  const std::string& path = BigModule();
  if (path.empty()) {
    state.SkipWithError("windres or ld is missing");
    return;
  }
  BenchUi ui;
  CGlyphcrateDoc doc(ui);
  NullStatus status;
  CGlyphcrateView view(doc, status);
  ui.view = &view;
  view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.resize(1280, 938);
  view.show();
  QCoreApplication::processEvents();
  doc.fileBatch.folder.clear();
  doc.fileBatch.names = {path};
  doc.LoadFileBatch();
  QImage target(view.viewport()->size(), QImage::Format_RGB32);
  const int page = view.viewport()->height();
  bench::StartPeakMemory();
  for (auto _ : state) {
    for (int y = 0; y < view.GetTotalSize().height(); y += page) {
      view.ScrollToPosition(QPoint(0, y));
      QPainter painter(&target);
      view.PaintClient(painter);
    }
  }
  const double peak = static_cast<double>(bench::PeakMemoryGrowth());
  double decoded = 0;
  for (const ImageItemList* list : {&doc.icons, &doc.bitmaps}) {
    for (const ImageItem& item : *list) decoded += static_cast<double>(DecodedBytes(item.handle, item.kind));
  }
  const double ready = static_cast<double>(view.ReadyPictures().Bytes());
  constexpr double kMiB = 1 << 20;
  state.counters["pictures"] = doc.icons.Count() + doc.bitmaps.Count();
  state.counters["decoded_MiB"] = decoded / kMiB;
  state.counters["ready_MiB"] = ready / kMiB;
  // The window's pictures against the decoded pixels: 1 would be no copy at all.
  state.counters["window/decoded"] = decoded > 0 ? (decoded + ready) / decoded : 0;
  state.counters["paint_peak_MiB"] = peak / kMiB;
  ui.view = nullptr;
}

BENCHMARK(BM_FullPaint)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrolledStripPaint)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollStep)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Layout)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintEveryPictureOfABigModule)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glyph

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  auto app = std::make_unique<QApplication>(qtArgc, argv);
  glyph::theApp = app.get();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
