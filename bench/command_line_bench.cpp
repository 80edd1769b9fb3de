// glyphcrate-cli as a user runs it, one whole process per command, each timed in the same
// round as what bounds it, so that every goal is a ratio of one run (counters NAME, the goal
// as NAME_at_most or NAME_at_least, and NAME_met: 1 when met):
//  - list of many modules on 1, 2, 4, 8 and all threads against the floor that keeps its
//    pixels: the same PNG bytes through libpng and the same header-and-pixels images
//    through the icon-image decoder alone, on as many plain threads, every picture kept
//    (list_per_floor, at most 1.3);
//  - list of many small icon files on all threads against one thread (speedup, at least
//    half the processor count);
//  - save-all over the files of the last save against the same save into an empty folder
//    (replace_per_fresh, at most 1.5), as icon files and as PNG files;
//  - save-all --format png against the peers' wrestool -x and icotool -x of the same
//    pictures (png_per_peers, at most 1);
//  - list and thumbnail of an installer stub with 512 MiB appended against the bare stub,
//    in time and in peak memory (time_per_bare, memory_per_bare, at most 1.5 each).
// tools/bench_table.py --goals prints the goals of the JSON output and whether each is met.
// GLYPHCRATE_BENCH_CLI names another build's glyphcrate-cli to time instead of this one's.
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/worker_pool.h"
#include "formats/images/icon_image_decoder.h"
#include "support/bench_module.h"
#include "support/process_run.h"

namespace glyph {
namespace {

namespace fs = std::filesystem;

constexpr int kPngSide = 256;

void writeFile(const std::string& path, const bench::Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// kModules modules of kGroups icon groups each, every group three images: 16x16 at 8 bits,
// 32x32 at 32 bits (header and pixels) and a 256-pixel PNG.
struct Modules {
  static constexpr int kModules = 12;
  static constexpr int kGroups = 100;
  bench::ScratchDir dir;
  bench::Bytes png = bench::ArtPng(kPngSide);
  bench::Bytes dib16 = bench::ArtDibIcon(16, 8);
  bench::Bytes dib32 = bench::ArtDibIcon(32, 32);
  std::vector<std::string> paths;

  Modules() {
    const std::string built = bench::BuildIconModule(
        dir, kGroups, bench::IcoFile({{16, 8, dib16}, {32, 32, dib32}, {kPngSide, 32, png}}));
    if (built.empty()) return;
    for (int i = 0; i < kModules; ++i) {
      const std::string path = (dir.path() / ("module-" + std::to_string(i) + ".dll")).string();
      fs::copy_file(built, path);
      paths.push_back(path);
    }
  }
};

const Modules& modules() {
  static const Modules instance;
  return instance;
}

// The program timed: this build's, or another build's that GLYPHCRATE_BENCH_CLI names, to
// put two builds side by side.
std::string cliProgram() {
  const char* other = std::getenv("GLYPHCRATE_BENCH_CLI");
  return other != nullptr && *other != '\0' ? other : GLYPHCRATE_CLI;
}

std::vector<std::string> cli(std::vector<std::string> args, const std::vector<std::string>& files) {
  args.insert(args.begin(), cliProgram());
  args.insert(args.end(), files.begin(), files.end());
  return args;
}

// Runs rounds of measured and reference, each giving seconds (negative on failure), the
// measured one as the benchmark's time; reports the median ratio measured / reference as
// name, against goal, and the reference's mean time.
template <class Measured, class Reference>
void pairedRounds(benchmark::State& state, const std::string& name, double goal, Measured measured,
                  Reference reference) {
  bench::PairedRatio ratio;
  double referenceSeconds = 0;
  bool referenceFirst = true;
  for (auto _ : state) {
    // Taken in turns, first one first, then the other, so that neither always finds the
    // caches the other left.
    double base = 0, seconds = 0;
    if (referenceFirst) {
      base = reference();
      seconds = measured();
    } else {
      seconds = measured();
      base = reference();
    }
    referenceFirst = !referenceFirst;
    if (base < 0 || seconds < 0) {
      state.SkipWithError("a command failed");
      return;
    }
    state.SetIterationTime(seconds);
    ratio.Add(seconds, base);
    referenceSeconds += base;
  }
  state.counters["reference_ms"] = referenceSeconds * 1e3 / static_cast<double>(state.iterations());
  ratio.Report(state, name, goal);
}

// A run's seconds, or -1 when it failed.
double secondsOf(const bench::ProcessRun& run) { return run.succeeded ? run.seconds : -1; }

// The thread count a benchmark's argument names: 0 for all processors.
size_t threadsOf(const benchmark::State& state) {
  const auto asked = static_cast<size_t>(state.range(0));
  return asked != 0 ? asked : defaultWorkerThreadCount();
}

// One PNG through libpng into pixels of its own.
bool decodePngKept(const bench::Bytes& bytes, std::vector<uint8_t>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  image.format = PNG_FORMAT_RGBA;
  pixels.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
}

// Runs work(i) for i in [0, count) on threads plain threads, the caller among them.
template <class Work>
bool onThreads(size_t threads, size_t count, Work work) {
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  auto run = [&] {
    for (size_t i = next++; i < count; i = next++) {
      if (!work(i)) failed = true;
    }
  };
  std::vector<std::thread> helpers;
  for (size_t t = 1; t < threads; ++t) helpers.emplace_back(run);
  run();
  for (std::thread& helper : helpers) helper.join();
  return !failed;
}

// The floor of listing the modules: every picture of every group decoded and kept.
double decodeFloor(size_t threads) {
  const Modules& in = modules();
  const size_t groups = in.paths.size() * Modules::kGroups;
  std::vector<std::vector<uint8_t>> pngs(groups);
  std::vector<IconImage> dibs(groups * 2);
  bool decoded = false;
  const double seconds = bench::WallSeconds([&] {
    decoded = onThreads(threads, groups * 3, [&](size_t i) {
      const size_t group = i / 3;
      switch (i % 3) {
        case 0:
          return decodePngKept(in.png, pngs[group]);
        default: {
          const bench::Bytes& bytes = i % 3 == 1 ? in.dib16 : in.dib32;
          auto icon = decodeIconImage(ByteView(bytes.data(), bytes.size()));
          if (!icon) return false;
          dibs[group * 2 + i % 3 - 1] = std::move(*icon);
          return true;
        }
      }
    });
  });
  return decoded ? seconds : -1;
}

void BM_ListModulesAgainstFloor(benchmark::State& state) {
  if (modules().paths.empty()) {
    state.SkipWithError("windres or ld failed: run tools/setup.sh");
    return;
  }
  const size_t threads = threadsOf(state);
  const auto args = cli({"list"}, modules().paths);
  pairedRounds(
      state, "list_per_floor", 1.3, [&] { return secondsOf(bench::RunProcess(args, threads)); },
      [&] { return decodeFloor(threads); });
  state.counters["threads"] = static_cast<double>(threads);
}
BENCHMARK(BM_ListModulesAgainstFloor)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// Small icon files in one folder: two header-and-pixels images each.
struct SmallIconFiles {
  static constexpr int kFiles = 5000;
  bench::ScratchDir dir;
  std::vector<std::string> paths;

  SmallIconFiles() {
    const bench::Bytes ico = bench::IcoFile({{16, 8, bench::ArtDibIcon(16, 8)},
                                             {32, 32, bench::ArtDibIcon(32, 32)}});
    for (int i = 0; i < kFiles; ++i) {
      paths.push_back((dir.path() / ("small-" + std::to_string(i) + ".ico")).string());
      writeFile(paths.back(), ico);
    }
  }
};

void BM_ListSmallIconFilesAllThreadsAgainstOne(benchmark::State& state) {
  static const SmallIconFiles files;
  const auto args = cli({"list"}, files.paths);
  const size_t all = defaultWorkerThreadCount();
  bench::PairedRatio speedup;
  double oneThread = 0;
  bool oneFirst = true;
  for (auto _ : state) {
    double one = 0, every = 0;
    if (oneFirst) {
      one = secondsOf(bench::RunProcess(args, 1));
      every = secondsOf(bench::RunProcess(args, all));
    } else {
      every = secondsOf(bench::RunProcess(args, all));
      one = secondsOf(bench::RunProcess(args, 1));
    }
    oneFirst = !oneFirst;
    if (one < 0 || every < 0) {
      state.SkipWithError("list failed");
      return;
    }
    state.SetIterationTime(every);
    speedup.Add(one, every);
    oneThread += one;
  }
  state.counters["one_thread_ms"] = oneThread * 1e3 / static_cast<double>(state.iterations());
  state.counters["files"] = SmallIconFiles::kFiles;
  speedup.Report(state, "speedup", 0.5 * static_cast<double>(all), true);
}
BENCHMARK(BM_ListSmallIconFilesAllThreadsAgainstOne)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The module saved: 1,000 groups of 16x16 8-bit, 32x32 32-bit and 48x48 8-bit images, so
// 3,000 files, as a large system module gives.
struct SaveInput {
  bench::ScratchDir dir;
  std::string module;
  SaveInput() {
    module = bench::BuildIconModule(dir, 1000,
                                    bench::IcoFile({{16, 8, bench::ArtDibIcon(16, 8)},
                                                    {32, 32, bench::ArtDibIcon(32, 32)},
                                                    {48, 8, bench::ArtDibIcon(48, 8)}}));
  }
};

// Arg 0: icon files; 1: --format png.
void BM_SaveAllReplacingAgainstFresh(benchmark::State& state) {
  static const SaveInput input;
  if (input.module.empty()) {
    state.SkipWithError("windres or ld failed: run tools/setup.sh");
    return;
  }
  const std::string fresh = (input.dir.path() / "fresh").string();
  const std::string replaced = (input.dir.path() / "replaced").string();
  fs::create_directories(fresh);
  std::vector<std::string> options = {"save-all", "--quiet", "--folder"};
  if (state.range(0) != 0) options.insert(options.begin() + 1, {"--format", "png"});
  auto into = [&](const std::string& folder) {
    auto args = options;
    args.push_back(folder);
    return cli(args, {input.module});
  };
  bench::EmptyFolder(replaced);
  fs::create_directories(replaced);
  if (!bench::RunProcess(into(replaced)).succeeded) {
    state.SkipWithError("save-all failed");
    return;
  }
  // Each save starts with nothing of the other's left to write back: a replacing save
  // flushes its file system, which would otherwise write the fresh save's files too.
  pairedRounds(
      state, "replace_per_fresh", 1.5,
      [&] {
        ::sync();
        return secondsOf(bench::RunProcess(into(replaced)));
      },
      [&] {
        bench::EmptyFolder(fresh);
        ::sync();
        return secondsOf(bench::RunProcess(into(fresh)));
      });
  state.counters["files"] = static_cast<double>(std::distance(fs::directory_iterator(replaced), {}));
}
BENCHMARK(BM_SaveAllReplacingAgainstFresh)
    ->ArgName("png")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// Every picture of the modules as PNG files: one save-all against wrestool -x of every
// icon group and icotool -x of the icon files it gives.
void BM_SavePngAgainstPeers(benchmark::State& state) {
  const Modules& in = modules();
  if (in.paths.empty()) {
    state.SkipWithError("windres or ld failed: run tools/setup.sh");
    return;
  }
  if (bench::RunShell("command -v wrestool && command -v icotool").succeeded == false) {
    state.SkipWithError("icoutils is missing: run tools/setup.sh");
    return;
  }
  const std::string ours = (in.dir.path() / "ours").string();
  const std::string peers = (in.dir.path() / "peers").string();
  fs::create_directories(ours);
  fs::create_directories(peers);
  std::string peerLine;
  for (const std::string& path : in.paths)
    peerLine += "wrestool -x -t 14 -o '" + peers + "' '" + path + "' && ";
  peerLine += "icotool -x -o '" + peers + "' '" + peers + "'/*.ico";
  const auto args = cli({"save-all", "--quiet", "--format", "png", "--folder", ours}, in.paths);
  pairedRounds(
      state, "png_per_peers", 1.0,
      [&] {
        bench::EmptyFolder(ours);
        return secondsOf(bench::RunProcess(args));
      },
      [&] {
        bench::EmptyFolder(peers);
        return secondsOf(bench::RunShell(peerLine));
      });
}
BENCHMARK(BM_SavePngAgainstPeers)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// An installer: a stub of nsis-common with 512 MiB appended, and the bare stub.
struct Installer {
  static constexpr const char* kStub = "/usr/share/nsis/Stubs/zlib-x86-unicode";
  bench::ScratchDir dir;
  std::string bare = (dir.path() / "bare.exe").string();
  std::string installer = (dir.path() / "installer.exe").string();
  bool ready = false;

  Installer() {
    std::error_code error;
    if (!fs::copy_file(kStub, bare, error)) return;
    fs::copy_file(bare, installer, error);
    std::ofstream out(installer, std::ios::binary | std::ios::app);
    const std::vector<char> block(1 << 20, 0x5a);
    for (int i = 0; i < 512; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
    ready = !error && out.good();
  }
};

// Arg 0: list; 1: the thumbnailer.
void BM_InstallerAgainstBareStub(benchmark::State& state) {
  static const Installer input;
  if (!input.ready) {
    state.SkipWithError("nsis-common is missing: run tools/setup.sh");
    return;
  }
  const std::string thumbnail = (input.dir.path() / "thumbnail.png").string();
  auto command = [&](const std::string& file) -> std::vector<std::string> {
    if (state.range(0) == 0) return {cliProgram(), "list", file};
#ifdef GLYPHCRATE_THUMBNAILER
    return {GLYPHCRATE_THUMBNAILER, "-s", "128", file, thumbnail};
#else
    return {};
#endif
  };
  if (command(input.bare).empty()) {
    state.SkipWithError("the thumbnailer is not built");
    return;
  }
  bench::PairedRatio time, memory;
  bool bareFirst = true;
  for (auto _ : state) {
    bench::ProcessRun bare, installer;
    if (bareFirst) {
      bare = bench::RunProcess(command(input.bare));
      installer = bench::RunProcess(command(input.installer));
    } else {
      installer = bench::RunProcess(command(input.installer));
      bare = bench::RunProcess(command(input.bare));
    }
    bareFirst = !bareFirst;
    if (!bare.succeeded || !installer.succeeded) {
      state.SkipWithError("a command failed");
      return;
    }
    state.SetIterationTime(installer.seconds);
    time.Add(installer.seconds, bare.seconds);
    memory.Add(static_cast<double>(installer.peakBytes), static_cast<double>(bare.peakBytes));
  }
  time.Report(state, "time_per_bare", 1.5);
  memory.Report(state, "memory_per_bare", 1.5);
}
BENCHMARK(BM_InstallerAgainstBareStub)
    ->ArgName("thumbnail")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glyph

BENCHMARK_MAIN();
