#pragma once
// One line on a terminal that says how far a long run has come: "read 120 of 4000 files, 356
// written". It appears only once the run has taken about a second, is rewritten in place
// (carriage return, then clear to the end of the line) at most ten times a second, steps
// aside for every message, and is removed at the end. Off, it writes nothing at all.
#include <chrono>
#include <cstddef>
#include <ostream>

namespace glyph::cli {

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ProgressLine(std::ostream& terminal) : terminal_(terminal), start_(Clock::now()) {}

  // Only a terminal is drawn on (the caller checks isatty); files is how many will be read.
  void TurnOn(size_t files) {
    on_ = true;
    files_ = files;
  }
  void FileRead() {
    ++read_;
    Update();
  }
  void FileWritten() {
    ++written_;
    Update();
  }
  // Takes the line away, so that a message can be written in its place; the next step
  // draws it again.
  void StepAside();
  // The run is over: the line is removed for good.
  void Finish();

 private:
  void Update();

  std::ostream& terminal_;
  Clock::time_point start_;
  Clock::time_point drawn_{};
  bool on_ = false;
  bool shown_ = false;
  size_t files_ = 0;
  size_t read_ = 0;
  size_t written_ = 0;
};

}  // namespace glyph::cli
