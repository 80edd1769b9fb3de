#include "base/pixel_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "base/prefault.h"
#include "base/sanitized_build.h"
#include "base/worker_pool.h"

namespace glyph {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// Below this, malloc's own bins serve better: small icons come and go by the thousand.
constexpr size_t kArenaMinBytes = size_t{64} << 10;
// The arena's blocks: a few huge pages each, aligned to their own size so that a buffer's
// block is found from its address alone.
constexpr size_t kBlockBytes = size_t{16} << 20;
// Above this a buffer gets a mapping of its own, released with it.
constexpr size_t kArenaMaxBytes = kBlockBytes / 4;
// Emptied blocks kept for the next load, at most this many bytes of them (and no more than
// an eighth of the machine's memory).
constexpr size_t kMaxSpareBytes = size_t{512} << 20;
constexpr size_t kAlignment = 64;

size_t roundUp(size_t value, size_t step) { return (value + step - 1) / step * step; }

// How many emptied blocks are kept: a load that follows one that was released (a window
// that opens file after file, a batch) then writes into pages that are there already,
// instead of having the kernel find and clear fresh ones, which costs about a fifth of
// decoding them.
size_t maxSpareBlocks() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageBytes = ::sysconf(_SC_PAGESIZE);
  size_t bytes = kMaxSpareBytes;
  if (pages > 0 && pageBytes > 0) {
    bytes = std::min(bytes, static_cast<size_t>(pages) / 8 * static_cast<size_t>(pageBytes));
  }
  return bytes / kBlockBytes;
}

// Lets the kernel take the pages of a kept block whenever it needs memory, without writing
// them anywhere; until it does, writing to them again costs nothing. Where that is not
// known, the pages are dropped at once and come back zeroed.
void offerPages(void* start, size_t bytes) {
#ifdef MADV_FREE
  if (::madvise(start, bytes, MADV_FREE) == 0) return;
#endif
  (void)::madvise(start, bytes, MADV_DONTNEED);
}

// A huge page costs more to fault in than the 512 small pages it stands for (the kernel
// finds and clears 2 MiB at once: about five times the time a byte on a machine whose
// kernel compacts memory for the advice), but it is one fault in place of 512, and page
// faults of threads that decode side by side wait for each other. So the advice is given
// only where several threads decode, for memory that a worker asks for: at one and two
// threads small pages were faster, and so were they for a batch of small modules that the
// calling thread reads alone.
constexpr size_t kHugePagesFromThreads = 4;

void adviseHugePages(void* start, size_t bytes) {
  if (workerThreadCount() < kHugePagesFromThreads || !onWorkerThread()) return;
#ifdef MADV_HUGEPAGE
  (void)::madvise(start, bytes, MADV_HUGEPAGE);  // only advice: refused, it changes nothing
#else
  (void)start;
  (void)bytes;
#endif
}

// bytes of fresh address space aligned to alignment, or nullptr.
void* mapAligned(size_t bytes, size_t alignment) {
  const size_t reserved = bytes + alignment;
  void* mapped = ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t aligned = roundUp(start, alignment);
  if (aligned > start) ::munmap(mapped, aligned - start);
  const uintptr_t end = start + reserved;
  if (end > aligned + bytes) ::munmap(reinterpret_cast<void*>(aligned + bytes), end - aligned - bytes);
  return reinterpret_cast<void*>(aligned);
}

// Hands out buffers from the front of its current block. Once every buffer in a block has
// been released, the current block is only rewound; another is kept as a spare (its pages
// offered to the kernel) while there are few, else given back to the system. New blocks
// come from the spares first, so that loading again mostly finds its pages faulted in.
class Arena {
 public:
  void* allocate(size_t bytes) {
    bytes = roundUp(bytes, kAlignment);
    std::lock_guard guard(lock_);
    if (current_ == nullptr || current_->used + bytes > kBlockBytes) {
      Block* fresh = newBlock();
      if (fresh == nullptr) return nullptr;
      retire(current_);
      current_ = fresh;
    }
    void* at = current_->base + current_->used;
    current_->used += bytes;
    ++current_->live;
    liveBytes_ += bytes;
    return at;
  }

  void release(void* buffer, size_t bytes) {
    const uintptr_t base = reinterpret_cast<uintptr_t>(buffer) & ~(uintptr_t{kBlockBytes} - 1);
    std::lock_guard guard(lock_);
    auto it = blocks_.find(base);
    if (it == blocks_.end()) return;  // not ours: a caller's bug, and nothing to do safely
    Block& block = it->second;
    liveBytes_ -= roundUp(bytes, kAlignment);
    if (--block.live != 0) return;
    if (&block == current_) {
      block.used = 0;
    } else {
      keepOrUnmap(it);
    }
  }

  void trim() {
    std::lock_guard guard(lock_);
    for (uint8_t* spare : spares_) ::munmap(spare, kBlockBytes);
    spares_.clear();
    // The current block's pages past what it has handed out: a huge page is faulted in
    // whole, so the last picture of a load makes up to 2 MiB resident that nothing uses.
    // They come back zeroed when the next load writes there.
    if (current_ != nullptr) {
      const size_t from = roundUp(current_->used, systemPageBytes());
      if (from < kBlockBytes) (void)::madvise(current_->base + from, kBlockBytes - from, MADV_DONTNEED);
    }
  }

  PixelArenaUse use() {
    std::lock_guard guard(lock_);
    return {blocks_.size(), liveBytes_, spares_.size()};
  }

 private:
  struct Block {
    uint8_t* base = nullptr;
    size_t used = 0;
    size_t live = 0;
  };

  Block* newBlock() {
    if (!spares_.empty()) {
      void* spare = spares_.back();
      spares_.pop_back();
      Block& block = blocks_[reinterpret_cast<uintptr_t>(spare)];
      block.base = static_cast<uint8_t*>(spare);
      return &block;
    }
    void* mapped = mapAligned(kBlockBytes, kBlockBytes);
    if (mapped == nullptr) return nullptr;
    adviseHugePages(mapped, kBlockBytes);
    Block& block = blocks_[reinterpret_cast<uintptr_t>(mapped)];
    block.base = static_cast<uint8_t*>(mapped);
    return &block;
  }

  // The block stops being the one that hands out buffers; it goes when its last one does.
  void retire(Block* block) {
    if (block == nullptr || block->live != 0) return;
    keepOrUnmap(blocks_.find(reinterpret_cast<uintptr_t>(block->base)));
  }

  // An emptied block that is not the current one.
  void keepOrUnmap(std::unordered_map<uintptr_t, Block>::iterator it) {
    if (spares_.size() < maxSpares_) {
      offerPages(it->second.base, kBlockBytes);
      spares_.push_back(it->second.base);
      blocks_.erase(it);
      return;
    }
    unmap(it);
  }

  void unmap(std::unordered_map<uintptr_t, Block>::iterator it) {
    ::munmap(it->second.base, kBlockBytes);
    blocks_.erase(it);
  }

  std::mutex lock_;
  std::unordered_map<uintptr_t, Block> blocks_;  // node-based: a Block never moves
  Block* current_ = nullptr;
  size_t liveBytes_ = 0;
  std::vector<uint8_t*> spares_;  // emptied blocks, mapped, their pages offered
  const size_t maxSpares_ = maxSpareBlocks();
};

Arena& arena() {
  // Never destroyed: buffers held by other static objects may be released after main ends.
  static Arena* instance = new Arena;
  return *instance;
}

// bytes from the plain operator new, aligned to kAlignment by hand; the heap's own pointer
// is kept just in front of the aligned start.
void* alignedFromHeap(size_t bytes) {
  auto* raw = static_cast<uint8_t*>(::operator new(bytes + kAlignment));
  const uintptr_t start = roundUp(reinterpret_cast<uintptr_t>(raw) + sizeof(void*), kAlignment);
  void* aligned = reinterpret_cast<void*>(start);
  std::memcpy(static_cast<uint8_t*>(aligned) - sizeof(void*), &raw, sizeof raw);
  return aligned;
}

void releaseToHeap(void* aligned) {
  void* raw = nullptr;
  std::memcpy(&raw, static_cast<uint8_t*>(aligned) - sizeof(void*), sizeof raw);
  ::operator delete(raw);
}

enum class Source { Heap, Arena, OwnMapping };

Source sourceFor(size_t bytes) {
  // Under the address sanitizer every buffer comes from the heap, where its bounds are seen.
  if (kSanitizedBuild || bytes < kArenaMinBytes) return Source::Heap;
  return bytes <= kArenaMaxBytes ? Source::Arena : Source::OwnMapping;
}

}  // namespace

void* allocatePixelMemory(size_t bytes) {
  void* block = nullptr;
  switch (sourceFor(bytes)) {
    case Source::Heap:
      // The plain operator new: exactly the bytes asked for, so that the address sanitizer
      // sees the buffer's true end (and tests that replace operator new see it too).
      return ::operator new(bytes == 0 ? 1 : bytes);
    case Source::Arena:
      block = arena().allocate(bytes);
      break;
    case Source::OwnMapping: {
      // From the heap, which maps a buffer this large on its own and unmaps it when it is
      // freed (and where a test's replacement of operator new sees it); the huge pages are
      // asked for over the part of it that whole huge pages cover.
      block = alignedFromHeap(bytes);
      const uintptr_t start = roundUp(reinterpret_cast<uintptr_t>(block), kHugePage);
      const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) / kHugePage * kHugePage;
      if (end > start) adviseHugePages(reinterpret_cast<void*>(start), end - start);
      break;
    }
  }
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void releasePixelMemory(void* block, size_t bytes) noexcept {
  if (block == nullptr) return;
  switch (sourceFor(bytes)) {
    case Source::Heap:
      ::operator delete(block);
      break;
    case Source::Arena:
      arena().release(block, bytes);
      break;
    case Source::OwnMapping:
      releaseToHeap(block);
      break;
  }
}

PixelArenaUse pixelArenaUse() { return arena().use(); }

void trimPixelMemory() { arena().trim(); }

}  // namespace glyph
