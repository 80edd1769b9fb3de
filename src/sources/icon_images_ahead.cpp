/*
 * Decodes picked images into slots numbered in pick order: add fills the list, decodeAll the
 * slots, and take empties them one by one.
 */
#include "sources/icon_images_ahead.h"

#include <new>

#include "base/worker_pool.h"
#include "formats/images/icon_image_decoder.h"
#include "model/icon_from_bits.h"

namespace glyph {

void IconImagesAhead::add(ByteView image) {
  if (index_.emplace(key(image), images_.size()).second) images_.push_back(image);
}

void IconImagesAhead::decodeAll() {
  decoded_.resize(images_.size());
  uint64_t bytes = 0;
  for (ByteView image : images_) bytes += iconImageDecodedBytes(image);
  parallelForIf(bytes >= kParallelDecodePixels * 4, images_.size(), [this](size_t i) {
    try {
      decoded_[i] = DecodeIconBits(images_[i].data(), static_cast<uint32_t>(images_[i].size()));
    } catch (const std::bad_alloc&) {
    }
  });
}

std::optional<Result<IconImage>> IconImagesAhead::take(ByteView image) {
  auto it = index_.find(key(image));
  // An index past the slots was added since the last decodeAll.
  if (it == index_.end() || it->second >= decoded_.size() || !decoded_[it->second]) return std::nullopt;
  std::optional<Result<IconImage>> taken = std::move(decoded_[it->second]);
  // A moved-from optional stays engaged, so without this a second take would return an emptied
  // result.
  decoded_[it->second].reset();
  return taken;
}

}  // namespace glyph
