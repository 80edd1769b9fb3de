/*
 * Looks up the page size once, with 4 KiB as the fallback, and advises the kernel about whole
 * pages only. A refusal is ignored, since the pages then fault in when written.
 */
#include "base/prefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace glyph {

size_t systemPageBytes() noexcept {
  static const size_t page = [] {
    const long size = ::sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<size_t>(size) : size_t{4} << 10;
  }();
  return page;
}

void prefaultForWriting(void* start, size_t bytes) noexcept {
#ifdef MADV_POPULATE_WRITE
  const uintptr_t page = systemPageBytes();
  const auto begin = reinterpret_cast<uintptr_t>(start);
  // Rounded inward: with 4096-byte pages, begin 5000 and 10000 bytes give 8192 to 12288, one page.
  const uintptr_t first = (begin + page - 1) / page * page;
  const uintptr_t last = (begin + bytes) / page * page;
  if (last > first) (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
  (void)start;
  (void)bytes;
#endif
}

}  // namespace glyph
