#pragma once
// Memory for decoded pixels. A decoder writes every byte of its buffer itself, so the
// buffer starts uninitialised instead of being zero-filled first; large buffers come from an
// arena of big blocks that the kernel is asked to back with huge pages where several threads
// decode, so that a module of many large pictures costs a few page faults instead of tens
// of thousands.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace glyph {

// Uninitialised bytes, aligned to at least 16 bytes (64 for large buffers); throws
// std::bad_alloc when there are none.
// Thread-safe. bytes must be passed back unchanged to releasePixelMemory.
void* allocatePixelMemory(size_t bytes);
void releasePixelMemory(void* block, size_t bytes) noexcept;

// A vector allocator that leaves new elements default-initialised (uninitialised bytes)
// when the vector grows by resize, and takes its memory from allocatePixelMemory.
// Everything else (copies, assign(n, value), insert) initialises as usual.
template <class T>
class PixelAllocator {
 public:
  using value_type = T;

  PixelAllocator() noexcept = default;
  template <class U>
  PixelAllocator(const PixelAllocator<U>&) noexcept {}  // NOLINT: rebinding is implicit

  T* allocate(size_t count) {
    if (count > std::numeric_limits<size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(allocatePixelMemory(count * sizeof(T)));
  }
  void deallocate(T* block, size_t count) noexcept { releasePixelMemory(block, count * sizeof(T)); }

  template <class U>
  void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }

  friend bool operator==(const PixelAllocator&, const PixelAllocator&) noexcept { return true; }
};

// The bytes of a bitmap's rows. resize() leaves the new bytes for the decoder to write.
using PixelBytes = std::vector<uint8_t, PixelAllocator<uint8_t>>;
// A whole file's bytes, the same way: the read writes them, so nothing clears them first.
using FileBytes = PixelBytes;

// Pixel bytes compare with plain byte vectors by content (expected rows in tests, file data).
inline bool operator==(const PixelBytes& pixels, const std::vector<uint8_t>& bytes) {
  return pixels.size() == bytes.size() && std::equal(pixels.begin(), pixels.end(), bytes.begin());
}

// For tests: blocks of the arena that hold buffers or hand them out now, the bytes handed
// out from them, and the emptied blocks kept mapped for the next load.
struct PixelArenaUse {
  size_t blocks = 0;
  size_t liveBytes = 0;
  size_t spareBlocks = 0;
};
PixelArenaUse pixelArenaUse();

// Gives the emptied blocks kept for the next load, and the pages of the block in use past
// the buffers it has handed out, back to the system now (as malloc_trim does for the heap),
// so that resident memory shows only the pictures held.
void trimPixelMemory();

}  // namespace glyph
