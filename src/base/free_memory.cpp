/*
 * Trims the C heap where glibc offers it, then the pixel arena.
 */
#include "base/free_memory.h"

#include <malloc.h>

#include "base/pixel_memory.h"

namespace glyph {

void giveBackFreeMemory() {
#if defined(__GLIBC__)
  (void)::malloc_trim(0);
#endif
  trimPixelMemory();
}

}  // namespace glyph
