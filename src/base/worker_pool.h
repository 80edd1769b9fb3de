#pragma once
// The process's worker threads: one for each processor the process may run on beside the
// calling one, or as many as the environment variable GLYPHCRATE_THREADS says in all (1: no
// extra thread, all work runs on the caller). Work is handed out an item at a time, so that
// a few large pictures among many small ones keep every thread busy.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace glyph {

// Runs body(i) once for every i in [0, count), on the workers and on the calling thread,
// and returns when all have run. Bodies may run in any order and at the same time, so each
// must write only what belongs to its own i. A body may itself call parallelFor. When bodies
// throw, the others still run and the first exception caught is rethrown here.
void parallelFor(size_t count, const std::function<void(size_t)>& body);

// parallelFor when worthIt, else the same loop on the calling thread alone: for work too
// small to pay for waking the workers.
void parallelForIf(bool worthIt, size_t count, const std::function<void(size_t)>& body);

// Work started on the workers that the caller takes up again later: body runs once, on a
// worker, while the caller goes on with other things; Wait returns once it has run, the
// caller helping with the work of the workers meanwhile. With one thread there is no
// worker: body runs in Wait, on the caller. Destroying it waits as Wait does, dropping what
// body threw. With workersOnly, no thread that waits for other work (Wait, parallelFor)
// takes body up: for releasing what the workers allocated, since a thread that frees memory
// of another thread's heap contends with that thread for the heap's lock.
class BackgroundWork {
 public:
  explicit BackgroundWork(std::function<void()> body, bool workersOnly = false);
  ~BackgroundWork();
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  // Returns once body has run; rethrows what it threw.
  void Wait();

 private:
  struct Started;
  std::function<void()> body_;
  std::shared_ptr<Started> started_;  // null when body runs in Wait
  bool waited_ = false;
};

// Decoding fewer pixels than this in all is left to the calling thread.
inline constexpr uint64_t kParallelDecodePixels = uint64_t{1} << 16;

// Reading files of fewer bytes than this in all is left to the calling thread, each file
// counted as kFileOpenBytes more for opening and parsing it: a few small files are read
// sooner than the workers wake, and a worker that the machine's other work delays makes the
// caller wait for it.
inline constexpr uint64_t kParallelReadBytes = uint64_t{8} << 20;
inline constexpr uint64_t kFileOpenBytes = uint64_t{64} << 10;

// On a worker thread, the first time it is asked for at least 1 MiB: grows its heap by that
// many bytes at once (at most 8 MiB), for work that is about to allocate that much in small
// buffers there (a batch of many small files read ahead), which would otherwise grow it a
// page or two at a time. Elsewhere, and after that, does nothing.
void prepareWorkerHeap(uint64_t bytes);

// Whether the calling thread is one of the workers.
bool onWorkerThread();

// Threads that parallelFor runs on, the calling one included.
size_t workerThreadCount();

// From now on use threads threads in all (at least 1); for benchmarks and tests that
// compare thread counts. Must not be called while a parallelFor runs.
void setWorkerThreadCount(size_t threads);

// The count that GLYPHCRATE_THREADS asks for (a number from 1 to 256), else the number of
// processors this process may run on (its affinity mask, which a container or taskset may
// make smaller than the machine).
size_t defaultWorkerThreadCount();

}  // namespace glyph
