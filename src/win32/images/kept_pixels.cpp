/*
 * Keeps one process-wide flag and empties pictures' buffers; the drop functions never consult the
 * flag, so that check is the caller's.
 */
#include "win32/images/kept_pixels.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace glyph {
namespace {

std::atomic<bool> keepPixels{true};

}  // namespace

void SetDecodedPicturesKeepPixels(bool keep) { keepPixels.store(keep, std::memory_order_relaxed); }

bool DecodedPicturesKeepPixels() { return keepPixels.load(std::memory_order_relaxed); }

void DropPixels(Dib& bitmap) { PixelBytes().swap(bitmap.bits); }

void DropPixels(IconImage& icon) {
  if (icon.color) DropPixels(*icon.color);
  DropPixels(icon.mask);
  // Swapping with an empty temporary frees the storage at once; clear() would keep the capacity.
  std::vector<uint8_t>().swap(icon.storedPng);
}

}  // namespace glyph
