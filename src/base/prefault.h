#pragma once
// Asking the kernel for many pages at once: a thread that fills fresh memory page by page
// takes a fault for each, and while the workers fault in their own memory beside it each
// fault waits its turn for the page allocator.
#include <cstddef>

namespace glyph {

// The system's page size.
size_t systemPageBytes() noexcept;

// Makes the whole pages inside [start, start + bytes) resident and writable in one call,
// where the system can (Linux 5.14 and later); else does nothing, and they are faulted in
// as they are written. Never changes what the memory holds.
void prefaultForWriting(void* start, size_t bytes) noexcept;

}  // namespace glyph
