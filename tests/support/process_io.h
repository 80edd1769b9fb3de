#pragma once
// What the test process itself has read, for tests that check a reader reads only the bytes
// it needs.
#include <cstdint>

namespace glyph::test {

// Bytes the process has read through system calls so far (rchar of /proc/self/io).
uint64_t processReadBytes();

}  // namespace glyph::test
