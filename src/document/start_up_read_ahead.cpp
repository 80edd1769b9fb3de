#include "document/start_up_read_ahead.h"

#include <future>
#include <mutex>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "base/worker_pool.h"

namespace glyph {
namespace {

struct Started {
  std::string path;
  uint64_t room = 0;
  std::future<std::unique_ptr<FileReadAhead>> result;
};

struct StartedReadAhead {
  std::mutex lock;
  std::optional<Started> started;
  // A program that ends before its first load waits for the thread here, before the
  // workers (made earlier, so gone later) are stopped.
  ~StartedReadAhead() {
    if (started && started->result.valid()) started->result.wait();
  }
};

StartedReadAhead& startedReadAhead() {
  // The worker pool first: statics go in the reverse order of their making.
  (void)workerThreadCount();
  static StartedReadAhead instance;
  return instance;
}

std::unique_ptr<FileReadAhead> readOneAhead(const std::string& path, uint64_t room, uint64_t firstIconBytes) {
  try {
    std::vector<std::unique_ptr<FileReadAhead>> ahead = ReadFilesAhead({path}, room, false, nullptr, 0,
                                                                       firstIconBytes);
    return ahead.empty() ? nullptr : std::move(ahead.front());
  } catch (...) {  // the load then reads the file itself, and reports what goes wrong
    return nullptr;
  }
}

}  // namespace

void StartReadingAhead(const std::string& path, uint64_t room, uint64_t firstIconBytes) {
  StartedReadAhead& state = startedReadAhead();
  std::optional<Started> previous;
  {
    std::lock_guard guard(state.lock);
    previous = std::move(state.started);
    state.started.reset();
    try {
      state.started = Started{path, room,
                              std::async(std::launch::async, readOneAhead, path, room, firstIconBytes)};
    } catch (const std::system_error&) {  // no thread to be had: the load reads it in turn
      state.started.reset();
    }
  }
  // The dropped one finishes (and is freed) outside the lock.
  if (previous && previous->result.valid()) previous->result.wait();
}

std::unique_ptr<FileReadAhead> TakeReadAhead(const std::string& path, uint64_t room) {
  StartedReadAhead& state = startedReadAhead();
  std::optional<Started> started;
  {
    std::lock_guard guard(state.lock);
    if (!state.started) return nullptr;
    started = std::move(state.started);
    state.started.reset();
  }
  if (!started->result.valid()) return nullptr;
  std::unique_ptr<FileReadAhead> ahead = started->result.get();
  if (started->path != path || started->room != room) return nullptr;
  return ahead;
}

}  // namespace glyph
