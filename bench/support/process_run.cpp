/*
 * Runs a child process and measures its wall time, peak memory and exit status, and keeps the
 * ratios of paired figures for a benchmark's counters. RunShell goes through RunProcess, whose
 * result keeps its zero and false defaults when the child can't be started or waited for.
 * EmptyFolder stands apart and clears a folder with several threads.
 */
#include "support/process_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace glyph::bench {

ProcessRun RunProcess(const std::vector<std::string>& argv, size_t threads, bool keepErrors) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    // An inherited setting is dropped even when threads is 0, so the caller's environment can't
    // change the child's default.
    if (std::strncmp(*entry, "GLYPHCRATE_THREADS=", 19) != 0) env.emplace_back(*entry);
  }
  if (threads != 0) env.push_back("GLYPHCRATE_THREADS=" + std::to_string(threads));
  std::vector<char*> envp;
  // Pointers are taken only once env is complete, since growing the vector may move its strings.
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (std::string& arg : args) argp.push_back(arg.data());
  argp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (!keepErrors) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

  ProcessRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  // The path is used as given, without a PATH search, and argv must hold at least one entry. The
  // clock is already running, so process creation counts.
  const int spawned = posix_spawn(&child, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Linux reports ru_maxrss in KiB.
  run.peakBytes = static_cast<uint64_t>(usage.ru_maxrss) * 1024;
  // A child killed by a signal has not exited in this sense and counts as failed.
  run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

ProcessRun RunShell(const std::string& line, size_t threads) {
  return RunProcess({"/bin/sh", "-c", line}, threads);
}

void PairedRatio::Add(double measured, double reference) {
  // A round without a positive reference is left out whole, which also avoids dividing by zero.
  if (reference > 0) ratios_.push_back(measured / reference);
}

double PairedRatio::Median() const {
  if (ratios_.empty()) return 0;
  std::vector<double> sorted = ratios_;
  std::sort(sorted.begin(), sorted.end());
  const size_t middle = sorted.size() / 2;
  // An even count averages the middle two: 1, 2, 4 and 10 give 3.
  return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

void PairedRatio::Report(benchmark::State& state, const std::string& name, double goal,
                         bool higherIsBetter) const {
  const double median = Median();
  state.counters[name] = median;
  state.counters[name + (higherIsBetter ? "_at_least" : "_at_most")] = goal;
  state.counters[name + "_met"] = (higherIsBetter ? median >= goal : median <= goal) ? 1 : 0;
}

void EmptyFolder(const std::string& folder) {
  // The entries are listed before the first removal, so the iterator never walks a folder that is
  // changing.
  std::vector<std::filesystem::path> entries;
  std::error_code listed;
  for (const auto& entry : std::filesystem::directory_iterator(folder, listed))
    entries.push_back(entry.path());
  std::atomic<size_t> next{0};
  auto remove = [&] {
    std::error_code ignored;
    // The atomic increment hands each index to exactly one thread.
    for (size_t i = next++; i < entries.size(); i = next++) std::filesystem::remove_all(entries[i], ignored);
  };
  std::vector<std::thread> helpers;
  // Up to 64 entries the caller works alone; beyond that 15 helpers join it.
  for (int t = 1; t < 16 && entries.size() > 64; ++t) helpers.emplace_back(remove);
  remove();
  // The helpers use this function's locals by reference, so they must finish before it returns.
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace glyph::bench
