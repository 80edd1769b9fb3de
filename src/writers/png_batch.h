#pragma once
// PNG files of many pictures, encoded side by side on the worker threads and then written
// one by one in order by the caller: a batch save spends its time in the encoder, which
// runs on every core this way, while the files still appear (and are reported) in order.
#include <optional>
#include <string>
#include <vector>

#include "model/image_item.h"
#include "writers/write_result.h"

namespace glyph {

struct EncodedPng {
  bool handled = false;  // false for a kind that is neither Icon nor Bitmap: write it as usual
  std::optional<std::vector<uint8_t>> bytes;  // nullopt: the picture could not be encoded
  const char* failure = nullptr;              // why, when bytes is nullopt
};

// One entry for each item, in order. The handles are looked up on the calling thread; only
// the encoding runs on the workers, and only when the pictures are large enough to pay.
std::vector<EncodedPng> EncodePngFiles(const std::vector<const ImageItem*>& items);

// Writes one encoded entry as a file, as WritePngFile would have written its item.
WriteResult WriteEncodedPng(const EncodedPng& png, const std::string& path);

}  // namespace glyph
