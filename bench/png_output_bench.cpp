// PNG output and thumbnails: every picture of a 1,000-group module written as PNG files
// against the same pictures as icon files (files per second, bytes written), a 256-pixel
// PNG icon written back as .ico, as .ico with --png-icons and as .png, and the
// thumbnailer's time per file on the installer stubs, in process and as a program.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "sources/module_icons.h"
#include "support/bench_module.h"
#include "thumbnail.h"
#include "win32/images/image_handles.h"
#include "win32/modules/module_loader.h"
#include "writers/image_file_writer.h"
#include "writers/png_file_writer.h"

// Two icon collections are loaded from freshly built modules the first time a benchmark asks for
// them and then kept for the process, so building and loading stay outside the timed loops. The
// write benchmarks differ just in collection and output form, and share writeAll, which times the
// writes and reads back each file's size. The thumbnail benchmarks take their paths from stubs
// instead and report time per file, one calling the thumbnail code directly, the other starting a
// process with this program's environ.
extern char** environ;

namespace glyph {
namespace {

constexpr int kGroups = 1000;

// The icons of a module: kGroups groups of 16x16 8-bit, 32x32 32-bit and 48x48 8-bit
// images, or one group of a 256-pixel PNG image.
struct Icons {
  // Must outlast the constructor: writeAll puts its output folder in here too.
  bench::ScratchDir dir;
  ImageItemList icons;
  ImageItemList standard;

  // The module is freed once its icons are listed, while the handles in icons stay in use until
  // the destructor. A failed build gives an empty path and a null module, so the lists stay empty
  // and writeAll skips with an error.
  Icons(int groups, const bench::Bytes& ico) {
    const std::string path = bench::BuildIconModule(dir, groups, ico);
    HMODULE module = path.empty() ? nullptr : LoadLibraryA(path);
    if (module != nullptr) {
      LoadModuleIcons(module, icons, standard);
      FreeLibrary(module);
    }
  }
  ~Icons() {
    for (const ImageItem& item : icons) DestroyIcon(item.handle);
  }
};

Icons& thousandGroups() {
  static Icons instance(kGroups, bench::IcoFile({{16, 8, bench::ArtDibIcon(16, 8)},
                                                 {32, 32, bench::ArtDibIcon(32, 32)},
                                                 {48, 8, bench::ArtDibIcon(48, 8)}}));
  return instance;
}

Icons& bigPng() {
  static Icons instance(1, bench::IcoFile({{256, 32, bench::ArtPng(256)}}));
  return instance;
}

// Ico and IcoPngIcons share the .ico extension, so for one collection they write to the same
// paths.
enum class Form { Ico, IcoPngIcons, Png };

bool write(const ImageItem& item, const std::string& path, Form form) {
  switch (form) {
    case Form::Ico:
      return WriteImageFile(item, path).ok;
    case Form::IcoPngIcons:
      return WriteImageFile(item, path, IconFileOptions{.pngLargeImages = true}).ok;
    case Form::Png:
      return WritePngFile(item, path).ok;
  }
  return false;
}

void writeAll(benchmark::State& state, Icons& source, Form form) {
  const ImageItemList& icons = source.icons;
  if (icons.Count() == 0) {
    state.SkipWithError("no module (windres/ld missing?)");
    return;
  }
  const std::string folder = (source.dir.path() / "out").string();
  std::filesystem::create_directories(folder);
  const char* extension = form == Form::Png ? ".png" : ".ico";
  uint64_t bytes = 0;
  for (auto _ : state) {
    // Restarted each round, so the counter holds the size of one full set of files, however many
    // rounds run.
    bytes = 0;
    for (int32_t i = 0; i < icons.Count(); ++i) {
      const std::string path = folder + "/" + std::to_string(i + 1) + extension;
      if (!write(icons.At(i), path, form)) state.SkipWithError("a write failed");
      bytes += std::filesystem::file_size(path);
    }
  }
  // The count is multiplied by the rounds and divided by the elapsed time: 1,000 icons over 10
  // rounds in 2 seconds give 5,000 files/s.
  state.counters["files/s"] = benchmark::Counter(static_cast<double>(icons.Count()),
                                                 benchmark::Counter::kIsIterationInvariantRate);
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["bytes/picture"] = static_cast<double>(bytes) / icons.Count();
}

void BM_ThousandGroupsAsIco(benchmark::State& state) { writeAll(state, thousandGroups(), Form::Ico); }
void BM_ThousandGroupsAsPng(benchmark::State& state) { writeAll(state, thousandGroups(), Form::Png); }
void BM_Png256AsIco(benchmark::State& state) { writeAll(state, bigPng(), Form::Ico); }
void BM_Png256AsIcoWithPngIcons(benchmark::State& state) { writeAll(state, bigPng(), Form::IcoPngIcons); }
void BM_Png256AsPng(benchmark::State& state) { writeAll(state, bigPng(), Form::Png); }
BENCHMARK(BM_ThousandGroupsAsIco)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThousandGroupsAsPng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Png256AsIco)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Png256AsIcoWithPngIcons)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Png256AsPng)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Leaves out uninst by name. Each other entry has to yield a thumbnail, as both thumbnail
// benchmarks report an error otherwise.
std::vector<std::string> stubs() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/share/nsis/Stubs")) {
    if (entry.path().filename() != "uninst") files.push_back(entry.path().string());
  }
  return files;
}

// The thumbnail of every stub, in process: reading, choosing, decoding, scaling, encoding.
void BM_ThumbnailPerStub(benchmark::State& state) {
  const std::vector<std::string> files = stubs();
  for (auto _ : state) {
    for (const std::string& file : files) {
      auto png = thumb::MakeThumbnail(file, static_cast<uint32_t>(state.range(0)));
      if (!png) state.SkipWithError("a stub gave no thumbnail");
      benchmark::DoNotOptimize(png);
    }
  }
  state.counters["files"] = static_cast<double>(files.size());
  // kInvert turns files per second into seconds per file: 10 files over 5 rounds in 1 second are
  // 50 files/s, shown as 0.02 s.
  state.counters["per file"] = benchmark::Counter(static_cast<double>(files.size()),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}
BENCHMARK(BM_ThumbnailPerStub)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

// The program as a file manager runs it: one process per file, output written.
void BM_ThumbnailerProgramPerStub(benchmark::State& state) {
  const std::vector<std::string> files = stubs();
  bench::ScratchDir dir;
  const std::string out = (dir.path() / "t.png").string();
  for (auto _ : state) {
    for (const std::string& file : files) {
      std::vector<std::string> args = {GLYPHCRATE_THUMBNAILER, "-s", "128", file, out};
      // argv holds pointers into the strings of args, so args must not change or go away before
      // the spawn. The list ends with the null pointer that posix_spawn requires.
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      pid_t child = 0;
      int status = 0;
      // The order of the tests matters: waitpid needs a child that started, and WEXITSTATUS has
      // meaning only after a normal exit. Waiting here also makes the processes run one after
      // another.
      if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
          waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        state.SkipWithError("the thumbnailer failed");
      }
    }
  }
  state.counters["per file"] = benchmark::Counter(static_cast<double>(files.size()),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}
// Real time is needed because the work happens in the child, whose CPU time is not counted as this
// process's own.
BENCHMARK(BM_ThumbnailerProgramPerStub)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glyph

BENCHMARK_MAIN();
