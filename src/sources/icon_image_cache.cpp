/*
 * Answers from the recorded outcomes of earlier entries, without touching the image bytes.
 */
#include "sources/icon_image_cache.h"

#include "win32/images/image_handles.h"

namespace glyph {

IconImageCache::Lookup IconImageCache::Find(uint64_t offset, uint64_t size) const {
  const auto it = seen_.find({offset, size});
  if (it == seen_.end()) return {};
  if (it->second.icon == 0) return {Seen::Refused, 0, false};
  // A failed copy still reports Made, with copy 0.
  return {Seen::Made, CopyIcon(it->second.icon), it->second.png};
}

}  // namespace glyph
