#include "base/worker_pool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "base/sanitized_build.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sched.h>
#endif

namespace glyph {
namespace {

constexpr size_t kMostThreads = 256;
// How long a worker that ran out of work looks for more before it sleeps.
constexpr auto kSpinFor = std::chrono::microseconds(50);

void spinPause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// The C library gives every worker a heap of its own and hands its free top back to the
// kernel beyond a small pad, so buffers that workers read a file into (a module of a batch,
// freed once the batch has taken it) are faulted in afresh for every file. A pad of 1 MiB
// keeps that memory for the next file; it is kept at most once per heap.
void keepWorkerHeapsWarm() {
#if defined(__GLIBC__)
  mallopt(M_TOP_PAD, 1 << 20);
#endif
}

// A worker's heap grows a page or two at a time as it fills (the pad above is the main
// heap's alone), and every step is an mprotect that holds the process's memory map
// against every other thread's page faults: thousands of them in a batch of small files,
// which made the batch slower on many threads. Growing it once by a few MiB (in blocks under
// the size that malloc maps on their own) and giving them back leaves the heap's pages
// mapped writable, so later growth costs page faults alone. It is done only for work that
// asks for it: done for every worker as it starts, it made a short batch twice as slow.
thread_local bool onWorker = false;
thread_local bool workerHeapGrown = false;
// Less than this is left to grow as it does: a few steps cost less than growing at once.
constexpr size_t kLeastWorkerHeapGrowth = size_t{1} << 20;

// The processors this process may run on: those of its affinity mask (a container or
// taskset may allow fewer than the machine has), else the machine's count; at least 1.
size_t usableProcessors() {
#if defined(__linux__)
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const int count = CPU_COUNT(&allowed);
    if (count > 0) return static_cast<size_t>(count);
  }
#endif
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware == 0 ? 1 : hardware;
}

// One parallelFor call: its items are taken by index, and the caller waits for the last.
struct Job {
  Job(size_t items, const std::function<void(size_t)>& work) : count(items), body(work) {}

  const size_t count;
  const std::function<void(size_t)>& body;  // the caller's, alive until it has waited
  std::atomic<size_t> next{0};
  std::atomic<size_t> finished{0};
  std::mutex lock;
  std::exception_ptr error;
  // The pool's, told of the end: a thread waiting for this job helps with other work
  // meanwhile, so it waits where the workers wait for work.
  std::mutex* poolLock = nullptr;
  std::condition_variable* poolWake = nullptr;
  uint64_t order = 0;  // numbered by the pool as started
  bool workersOnly = false;  // never taken up by a thread that waits for other work

  std::atomic<bool> waited{false};  // a thread waits for the last items
  bool done() const { return finished.load() == count; }
  bool exhausted() const { return next.load(std::memory_order_relaxed) >= count; }

  // Runs items until none is left to take.
  void runItems() {
    for (;;) {
      const size_t i = next.fetch_add(1, std::memory_order_relaxed);
      if (i >= count) return;
      try {
        body(i);
      } catch (...) {
        std::lock_guard guard(lock);
        if (!error) error = std::current_exception();
      }
      // Waking the pool's threads only when one waits for this job: the waiter marks itself
      // before it looks at the count, and both sides' order makes one of them see the other.
      if (finished.fetch_add(1) + 1 == count && waited.load()) {
        std::lock_guard guard(*poolLock);  // the waiter checks under this lock: no wake-up is lost
        poolWake->notify_all();
      }
    }
  }
};

class WorkerPool {
 public:
  explicit WorkerPool(size_t threads) : threads_(threads) {}
  ~WorkerPool() { stop(); }
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  size_t threads() const { return threads_; }

  void resize(size_t threads) {
    {
      // The same count keeps the workers: a read ahead may still be using them.
      std::lock_guard guard(startLock_);
      if (threads == threads_) return;
    }
    stop();
    std::lock_guard guard(startLock_);
    threads_ = threads;
    started_ = false;
  }

  void run(size_t count, const std::function<void(size_t)>& body) {
    if (count == 0) return;
    if (threads_ == 1 || count == 1) {
      for (size_t i = 0; i < count; ++i) body(i);
      return;
    }
    const std::shared_ptr<Job> job = begin(count, body, false);
    if (count - 1 >= workers_.size()) {
      wake_.notify_all();
    } else {
      for (size_t i = 0; i + 1 < count; ++i) wake_.notify_one();
    }
    job->runItems();
    // While the last items run elsewhere, this thread takes items of work that they started
    // (an item that nests a parallelFor would otherwise run its inner items alone).
    helpUntilDone(*job, job->order);
    if (job->error) std::rethrow_exception(job->error);
  }

  // Hands body's one item to the workers without running it here.
  std::shared_ptr<Job> startInBackground(const std::function<void(size_t)>& body, bool workersOnly) {
    std::shared_ptr<Job> job = begin(1, body, workersOnly);
    wake_.notify_one();
    return job;
  }

  // Runs items of work that has some left until job is done: of any work, or only of work
  // started after the job numbered newerThan (so that a wait for inner work never takes up
  // an outer item, which would hold up the item that waits).
  void helpUntilDone(Job& job, uint64_t newerThan = 0) {
    job.waited.store(true);
    for (;;) {
      std::shared_ptr<Job> other;
      {
        std::unique_lock guard(lock_);
        ++helpers_;
        helpWake_.wait(guard, [this, &job, &other, newerThan] {
          if (job.done()) return true;
          other = takeJob(newerThan, true);
          return other != nullptr;
        });
        --helpers_;
        if (job.done()) return;
      }
      other->runItems();
    }
  }

 private:
  // A job of count items, queued; the caller wakes the workers for it. The workers start with
  // the first work that needs them: a process that only loads a few small pictures never
  // makes them.
  std::shared_ptr<Job> begin(size_t count, const std::function<void(size_t)>& body, bool workersOnly) {
    {
      std::lock_guard guard(startLock_);
      if (!started_) start(threads_);
      started_ = true;
    }
    auto job = std::make_shared<Job>(count, body);
    job->poolLock = &lock_;
    job->poolWake = &helpWake_;
    job->workersOnly = workersOnly;
    push(job);
    return job;
  }

  // Queues job; threads that wait for other work are told, as they may help with it.
  void push(const std::shared_ptr<Job>& job) {
    std::lock_guard guard(lock_);
    job->order = ++pushed_;
    pushedCount_.store(pushed_, std::memory_order_release);
    jobs_.push_back(job);
    if (helpers_ > 0) helpWake_.notify_all();
  }

  void start(size_t threads) {
    keepWorkerHeapsWarm();
    stopping_ = false;
    for (size_t i = 1; i < threads; ++i) {
      workers_.emplace_back([this] {
        onWorker = true;
        work();
      });
    }
  }

  void stop() {
    {
      std::lock_guard guard(lock_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
  }

  // The newest job that still has items: a nested call's items are taken first, so that the
  // item that waits for them is freed soonest. Jobs with nothing left are dropped.
  std::shared_ptr<Job> takeJob(uint64_t newerThan = 0, bool forWaiter = false) {
    while (!jobs_.empty() && jobs_.back()->exhausted()) jobs_.pop_back();
    for (auto it = jobs_.rbegin(); it != jobs_.rend() && (*it)->order > newerThan; ++it) {
      if (!(*it)->exhausted() && !(forWaiter && (*it)->workersOnly)) return *it;
    }
    return nullptr;
  }

  void work() {
    for (;;) {
      std::shared_ptr<Job> job;
      {
        std::unique_lock guard(lock_);
        job = takeJob();
        if (job == nullptr && !stopping_) {
          // The phases of a batch (read, plan, decode, the next window) follow each other
          // within microseconds: a worker that looks for new work a little while before it
          // sleeps is not woken again for each, with all the others contending for the lock.
          const uint64_t seen = pushed_;
          guard.unlock();
          awaitPush(seen);
          guard.lock();
          wake_.wait(guard, [this, &job] {
            job = takeJob();
            return stopping_ || job != nullptr;
          });
        }
        if (stopping_) return;
      }
      job->runItems();
    }
  }

  // Returns once a job was pushed after the seen-th, the pool stops, or kSpinFor has passed.
  void awaitPush(uint64_t seen) const {
    const auto until = std::chrono::steady_clock::now() + kSpinFor;
    for (unsigned turn = 1;; ++turn) {
      if (pushedCount_.load(std::memory_order_acquire) != seen || stopping_.load(std::memory_order_relaxed)) {
        return;
      }
      if (turn % 64 == 0 && std::chrono::steady_clock::now() >= until) return;
      spinPause();
    }
  }

  size_t threads_;
  std::mutex startLock_;
  bool started_ = false;
  std::vector<std::thread> workers_;
  std::mutex lock_;
  std::condition_variable wake_;      // idle workers wait here for work
  std::condition_variable helpWake_;  // threads waiting for a job's end, helping meanwhile
  size_t helpers_ = 0;                // how many wait there
  std::deque<std::shared_ptr<Job>> jobs_;
  uint64_t pushed_ = 0;  // jobs numbered in the order they were started
  std::atomic<uint64_t> pushedCount_{0};  // pushed_, for workers that look without the lock
  std::atomic<bool> stopping_{false};
};

WorkerPool& pool() {
  static WorkerPool instance(defaultWorkerThreadCount());
  return instance;
}

}  // namespace

size_t defaultWorkerThreadCount() {
  if (const char* text = std::getenv("GLYPHCRATE_THREADS"); text != nullptr) {
    size_t asked = 0;
    const char* end = text + std::strlen(text);
    auto [at, error] = std::from_chars(text, end, asked);
    if (error == std::errc() && at == end && asked >= 1 && asked <= kMostThreads) return asked;
  }
  return std::min<size_t>(usableProcessors(), kMostThreads);
}

void parallelFor(size_t count, const std::function<void(size_t)>& body) { pool().run(count, body); }

void parallelForIf(bool worthIt, size_t count, const std::function<void(size_t)>& body) {
  if (worthIt) {
    parallelFor(count, body);
    return;
  }
  for (size_t i = 0; i < count; ++i) body(i);
}

size_t workerThreadCount() { return pool().threads(); }

bool onWorkerThread() { return onWorker; }

void prepareWorkerHeap(uint64_t bytes) {
#if defined(__GLIBC__)
  constexpr size_t kBlockBytes = size_t{96} << 10;
  constexpr size_t kMostBlocks = (size_t{8} << 20) / kBlockBytes;
  if (kSanitizedBuild || !onWorker || workerHeapGrown || bytes < kLeastWorkerHeapGrowth) return;
  workerHeapGrown = true;
  std::array<void*, kMostBlocks> blocks{};
  const auto count = static_cast<size_t>(std::min<uint64_t>(kMostBlocks, bytes / kBlockBytes));
  for (size_t i = 0; i < count; ++i) blocks[i] = std::malloc(kBlockBytes);
  for (size_t i = 0; i < count; ++i) std::free(blocks[i]);
#else
  (void)bytes;
#endif
}

struct BackgroundWork::Started {
  std::function<void(size_t)> item;
  std::shared_ptr<Job> job;
};

BackgroundWork::BackgroundWork(std::function<void()> body, bool workersOnly) : body_(std::move(body)) {
  if (pool().threads() == 1) return;
  started_ = std::make_shared<Started>();
  started_->item = [this](size_t) { body_(); };
  started_->job = pool().startInBackground(started_->item, workersOnly);
}

BackgroundWork::~BackgroundWork() {
  try {
    Wait();
  } catch (...) {
  }
}

void BackgroundWork::Wait() {
  if (waited_) return;
  waited_ = true;
  if (!started_) {
    body_();
    return;
  }
  pool().helpUntilDone(*started_->job);
  if (started_->job->error) std::rethrow_exception(started_->job->error);
}

void setWorkerThreadCount(size_t threads) { pool().resize(std::clamp<size_t>(threads, 1, kMostThreads)); }

}  // namespace glyph
