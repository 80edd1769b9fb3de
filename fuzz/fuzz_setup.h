#pragma once
// What every fuzz target shares: the process is set up once, before the first input (one
// thread, so that no input pays for waking workers and a finding reproduces alike), and
// each input may make pictures of only a little memory, so that a file that asks for
// gigabytes of pixels is refused from its header in microseconds instead of decoded.
#include <cstdint>

#include "base/worker_pool.h"

namespace glyph::fuzz {

// Decoded pixel bytes one input may make: a 128x128 picture at 32 bits.
inline constexpr uint64_t kPixelBytesPerInput = uint64_t{1} << 16;

inline void setUpProcess() { setWorkerThreadCount(1); }

}  // namespace glyph::fuzz

// Called once by libFuzzer (and by the replay main) before the first input.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
