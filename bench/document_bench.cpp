// The document's batch loading and saving: LoadFileBatch over every nsis-common installer
// stub, icon and bitmap, and over a module of 1,000 icon groups; OnSaveAll of the loaded
// pictures into a scratch folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "document/glyphcrate_doc.h"
#include "document/save_images_dlg.h"
#include "support/bench_module.h"
#include "support/silent_document_ui.h"

namespace glyph {
namespace {

namespace fs = std::filesystem;

// Answers nothing and shows nothing; the batch save dialog accepts one folder.
class SilentUi : public test::SilentDocumentUi {
 public:
  // Stays empty in the loading benchmarks; SaveAll must set it before OnSaveAll, as the dialog is
  // answered with it.
  std::string folder;
  bool RunSaveImagesDialog(CSaveImagesDlg& dialog) override {
    return dialog.ValidateAndAccept(folder, "", true, *this);
  }
};

std::vector<std::string> NsisFiles() {
  std::vector<std::string> files;
  for (const char* root : {"/usr/share/nsis/Stubs", "/usr/share/nsis/Contrib/Graphics"}) {
    std::error_code error;
    // A root that is missing sets error and gives the end iterator, so it adds no files and the
    // other root is still walked.
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
      if (it->is_regular_file()) files.push_back(it->path().string());
    }
  }
  // Directory order is unspecified; sorting makes each run load the files in the same order.
  std::sort(files.begin(), files.end());
  return files;
}

struct Inputs {
  bench::ScratchDir dir;
  std::vector<std::string> nsis = NsisFiles();
  std::string thousandGroups;

  Inputs() {
    const bench::Bytes ico = bench::IcoFile({{16, 8, bench::ArtDibIcon(16, 8)},
                                             {32, 32, bench::ArtDibIcon(32, 32)},
                                             {48, 32, bench::ArtDibIcon(48, 32)}});
    thousandGroups = bench::BuildIconModule(dir, 1000, ico);
  }
};

const Inputs& inputs() {
  // Built on the first call, before the caller's timed loop starts, and then shared by all the
  // benchmarks here. Even a run of the NSIS benchmarks alone pays for building the module.
  static const Inputs instance;
  return instance;
}

void Load(CGlyphcrateDoc& doc, const std::vector<std::string>& paths) {
  doc.fileBatch.folder.clear();  // the names are full paths
  doc.fileBatch.names = paths;
  doc.LoadFileBatch();
}

void Report(benchmark::State& state, const CGlyphcrateDoc& doc, size_t files) {
  state.counters["files"] = static_cast<double>(files);
  state.counters["items"] = doc.icons.Count() + doc.bitmaps.Count();
  // The library multiplies this count by the iterations and divides by the time, so it must be the
  // count of one round: 3,000 items over 10 rounds in 2 seconds give 15,000 items/s.
  state.counters["items/s"] = benchmark::Counter(static_cast<double>(doc.icons.Count() + doc.bitmaps.Count()),
                                                 benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LoadNsisFiles(benchmark::State& state) {
  const auto& files = inputs().nsis;
  if (files.empty()) {
    state.SkipWithError("nsis-common is not installed");
    return;
  }
  SilentUi ui;
  for (auto _ : state) {
    // A new document each round keeps the counts from adding up. Its construction is timed, and so
    // is its destruction, which comes after ResumeTiming.
    CGlyphcrateDoc doc(ui);
    Load(doc, files);
    benchmark::DoNotOptimize(doc.icons.Count());
    state.PauseTiming();
    // Called inside the loop because the document is gone after it; each round overwrites the same
    // counters, so repeating the call does not add to them.
    Report(state, doc, files.size());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadNsisFiles)->Unit(benchmark::kMillisecond);

void BM_LoadThousandGroupModule(benchmark::State& state) {
  const std::string& path = inputs().thousandGroups;
  if (path.empty()) {
    state.SkipWithError("windres/ld failed");
    return;
  }
  SilentUi ui;
  for (auto _ : state) {
    CGlyphcrateDoc doc(ui);
    Load(doc, {path});
    benchmark::DoNotOptimize(doc.icons.Count());
    state.PauseTiming();
    Report(state, doc, 1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadThousandGroupModule)->Unit(benchmark::kMillisecond);

// Writing every picture shown (icons, then bitmaps) as its own file.
void SaveAll(benchmark::State& state, const std::vector<std::string>& paths) {
  // Declared before the document that is constructed with it, so it outlives that document.
  SilentUi ui;
  bench::ScratchDir out;
  ui.folder = out.path().string();
  CGlyphcrateDoc doc(ui);
  Load(doc, paths);
  // Loading is done once, outside the timing. The folder is not emptied between rounds, so only
  // the first save starts with an empty one.
  for (auto _ : state) doc.OnSaveAll();
  Report(state, doc, paths.size());
}

void BM_SaveAllNsis(benchmark::State& state) { SaveAll(state, inputs().nsis); }
BENCHMARK(BM_SaveAllNsis)->Unit(benchmark::kMillisecond);

void BM_SaveAllThousandGroups(benchmark::State& state) { SaveAll(state, {inputs().thousandGroups}); }
BENCHMARK(BM_SaveAllThousandGroups)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glyph

BENCHMARK_MAIN();
