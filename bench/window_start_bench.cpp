// The window as a whole process: from its start to the first paint of the grid on the screen,
// for the empty window and for a big module named on the command line, and its resident
// memory after paging through every picture, against four bytes a pixel of every picture.
// Each run starts a fresh window_probe (the window program with a watch on its first paint);
// the runs of the empty window and of the module alternate, and the counters are medians.
// Under a real X server (xvfb-run -a -s "-screen 0 1280x1024x24"; bench/window_start.sh) it
// measures what users see; without a display it falls back to Qt's offscreen platform.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/bench_module.h"

extern char** environ;

namespace glyph {
namespace {

constexpr int kRuns = 7;
constexpr double kMiB = 1 << 20;

struct ProbeRun {
  bool ok = false;
  double secondsToPaint = 0;
  int picturesAtPaint = 0;
  double rss = 0;
  double rgba = 0;
  double held = 0;
  int pictures = 0;
};

// The environment of a probe: the caller's, with settings in a scratch folder (the recent
// files of the user stay as they are) and a platform when there is no display.
std::vector<std::string> probeEnvironment(const std::string& configHome) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (text.rfind("XDG_CONFIG_HOME=", 0) != 0) env.push_back(text);
  }
  env.push_back("XDG_CONFIG_HOME=" + configHome);
  if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr) {
    env.emplace_back("QT_QPA_PLATFORM=offscreen");
  }
  return env;
}

ProbeRun runProbe(const std::string& file, const std::string& configHome) {
  ProbeRun run;
  int out[2];
  if (pipe(out) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> args = {GLYPHCRATE_WINDOW_PROBE};
  if (!file.empty()) args.push_back(file);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = probeEnvironment(configHome);
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return run;
  }
  FILE* lines = fdopen(out[0], "r");
  char line[512];
  bool painted = false;
  bool paged = false;
  while (lines != nullptr && std::fgets(line, sizeof line, lines) != nullptr) {
    if (!painted && std::sscanf(line, "painted %d", &run.picturesAtPaint) == 1) {
      run.secondsToPaint = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      painted = true;
    }
    unsigned long long rss = 0, rgba = 0, held = 0;
    if (std::sscanf(line, "paged rss=%llu rgba=%llu held=%llu pictures=%d", &rss, &rgba, &held,
                    &run.pictures) == 4) {
      run.rss = static_cast<double>(rss);
      run.rgba = static_cast<double>(rgba);
      run.held = static_cast<double>(held);
      paged = true;
    }
  }
  if (lines != nullptr) std::fclose(lines);
  int status = 0;
  waitpid(child, &status, 0);
  run.ok = painted && paged && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t mid = values.size() / 2;
  return values.size() % 2 != 0 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// A module like a system library's icon collection: 185 groups, each a 256-pixel PNG and 48,
// 32 and 16 pixels at 32, 8 and 4 bits (1,850 icons, about 54 MiB as RGBA), and 24 bitmaps
// of 64 pixels.
constexpr int kGroups = 185;
constexpr int kBitmaps = 24;

const std::string& BigModule(const bench::ScratchDir& dir) {
  static const std::string path = [&dir] {
    std::vector<bench::IcoImage> images = {{256, 32, bench::ArtPng(256)}};
    for (int bits : {32, 8, 4}) {
      for (int side : {48, 32, 16}) images.push_back({side, bits, bench::ArtDibIcon(side, bits)});
    }
    return bench::BuildIconModule(dir, kGroups, bench::IcoFile(images), kBitmaps, bench::ArtBmpFile(64));
  }();
  return path;
}

void BM_WindowFirstPaintAndMemory(benchmark::State& state) {
  static bench::ScratchDir dir;
  const std::string& module = BigModule(dir);
  if (module.empty()) {
    state.SkipWithError("windres or ld is missing");
    return;
  }
  const std::string configHome = (dir.path() / "config").string();
  std::vector<double> empty, loaded, rss, emptyRss;
  ProbeRun last;
  for (auto _ : state) {
    const ProbeRun bare = runProbe("", configHome);
    const ProbeRun big = runProbe(module, configHome);
    if (!bare.ok || !big.ok || big.picturesAtPaint == 0) {
      state.SkipWithError("the window probe did not paint, page through and quit");
      return;
    }
    state.SetIterationTime(big.secondsToPaint);
    empty.push_back(bare.secondsToPaint);
    loaded.push_back(big.secondsToPaint);
    emptyRss.push_back(bare.rss);
    rss.push_back(big.rss);
    last = big;
  }
  const double emptyPaint = median(empty), modulePaint = median(loaded);
  const double moduleRss = median(rss), bareRss = median(emptyRss);
  state.counters["pictures"] = last.pictures;
  state.counters["empty_start_ms"] = emptyPaint * 1e3;
  state.counters["module_paint_ms"] = modulePaint * 1e3;
  state.counters["paint/empty"] = emptyPaint > 0 ? modulePaint / emptyPaint : 0;
  state.counters["empty_rss_MiB"] = bareRss / kMiB;
  state.counters["paged_rss_MiB"] = moduleRss / kMiB;
  state.counters["rgba_MiB"] = last.rgba / kMiB;
  state.counters["held_MiB"] = last.held / kMiB;
  // The whole process against the pixels it shows, and what the pictures add to the empty
  // window against the same.
  state.counters["rss/rgba"] = last.rgba > 0 ? moduleRss / last.rgba : 0;
  state.counters["added/rgba"] = last.rgba > 0 ? (moduleRss - bareRss) / last.rgba : 0;
}

BENCHMARK(BM_WindowFirstPaintAndMemory)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glyph

BENCHMARK_MAIN();
