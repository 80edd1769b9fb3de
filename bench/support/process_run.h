#pragma once
// Whole programs as a user runs them, for benchmarks that time a command from start to exit:
// one process per run, its output thrown away, timed on the wall clock, with the peak
// resident memory that the system counted for it. Also the pairing of two such figures
// round by round, so that a ratio holds while the machine's speed drifts.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace glyph::bench {

struct ProcessRun {
  double seconds = 0;      // wall time from start to exit
  uint64_t peakBytes = 0;  // the largest resident size the process reached
  bool succeeded = false;  // ran and exited with status 0
};

// Runs argv[0] (a path) with argv and the environment of this process, GLYPHCRATE_THREADS
// set to threads when it is not 0 (0 leaves the program's default: every processor).
// Standard input and output are /dev/null, and so is standard error unless keepErrors.
ProcessRun RunProcess(const std::vector<std::string>& argv, size_t threads = 0, bool keepErrors = false);

// A shell command line, run as /bin/sh -c line, the same way.
ProcessRun RunShell(const std::string& line, size_t threads = 0);

// The seconds that body takes on the wall clock.
template <class Body>
double WallSeconds(Body body) {
  const auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Two figures taken in the same round, many rounds: the ratio of each round's pair, and the
// median of those, which a slow spell of the machine shifts less than a ratio of totals.
class PairedRatio {
 public:
  void Add(double measured, double reference);
  // The median of measured / reference over the rounds; 0 with none.
  double Median() const;
  // Reports the median as counter name, with the goal as name_at_most (name_at_least when
  // higherIsBetter) and name_met: 1 when the median meets the goal.
  void Report(benchmark::State& state, const std::string& name, double goal,
              bool higherIsBetter = false) const;

 private:
  std::vector<double> ratios_;
};

// Removes every entry of folder, side by side on several threads (a file system that
// discards freed blocks makes each removal wait for the device), leaving folder empty.
void EmptyFolder(const std::string& folder);

}  // namespace glyph::bench
