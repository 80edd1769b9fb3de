#include "progress_line.h"

#include <string>

namespace glyph::cli {
namespace {

using std::chrono::milliseconds;

// A run shorter than this shows nothing; a drawn line is rewritten no more often than the
// interval, so that thousands of small files do not flood the terminal.
constexpr milliseconds kQuietStart{1000};
constexpr milliseconds kInterval{100};
constexpr const char* kClearLine = "\r\x1b[K";

}  // namespace

void ProgressLine::Update() {
  if (!on_) return;
  const Clock::time_point now = Clock::now();
  if (now - start_ < kQuietStart) return;
  if (shown_ && now - drawn_ < kInterval) return;
  std::string text = "glyphcrate-cli: read " + std::to_string(read_) + " of " + std::to_string(files_) +
                     " files";
  if (written_ > 0) text += ", " + std::to_string(written_) + " written";
  terminal_ << kClearLine << text << std::flush;
  shown_ = true;
  drawn_ = now;
}

void ProgressLine::StepAside() {
  if (!shown_) return;
  terminal_ << kClearLine << std::flush;
  shown_ = false;
}

void ProgressLine::Finish() {
  StepAside();
  on_ = false;
}

}  // namespace glyph::cli
