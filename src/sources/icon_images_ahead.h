#pragma once
// Icon images decoded ahead of the walk that makes their handles, keyed by where their bytes
// lie (all the images of one module, or of one icon file read whole, lie in one buffer). The
// walk takes each picture where it would decode it, so that handles, lists, the budget and
// every note come out exactly as decoding one by one gives them; what it finds missing here
// it decodes itself.
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "formats/bytes/byte_view.h"
#include "formats/bytes/result.h"
#include "formats/images/dib.h"

namespace glyph {

class IconImagesAhead {
 public:
  // Picks image for decoding; an image picked before is not picked again.
  void add(ByteView image);
  bool has(ByteView image) const { return index_.count(key(image)) != 0; }
  // Decodes what was picked, on all threads when it is worth it. An image that memory cannot
  // hold is left to the walk, which reports the want of memory as it always did.
  void decodeAll();
  // The picture decoded from image, taken out; nothing when it was not decoded ahead.
  std::optional<Result<IconImage>> take(ByteView image);

 private:
  static std::pair<uint64_t, uint64_t> key(ByteView image) {
    return {reinterpret_cast<uintptr_t>(image.data()), image.size()};
  }

  std::vector<ByteView> images_;
  std::map<std::pair<uint64_t, uint64_t>, size_t> index_;
  std::vector<std::optional<Result<IconImage>>> decoded_;
};

}  // namespace glyph
