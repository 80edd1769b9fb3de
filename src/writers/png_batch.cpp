/*
 * Encodes a batch in two passes and leaves the writing to a separate call. The first pass, on the
 * calling thread, resolves handles to objects and counts the pixels to encode; the second turns
 * those objects into PNG bytes, on workers if the count is high enough. Results are matched to
 * items by index, so the order in which workers finish does not matter.
 */
#include "writers/png_batch.h"

#include <new>

#include "base/worker_pool.h"
#include "win32/images/image_handles.h"
#include "writers/encode_failure.h"
#include "writers/output_file.h"
#include "writers/png_file_writer.h"

namespace glyph {
namespace {

// Encoding costs several times what decoding does for each pixel (a colour census, then
// deflate), so fewer pixels pay for the workers.
constexpr uint64_t kParallelEncodePixels = kParallelDecodePixels / 4;

}  // namespace

std::vector<EncodedPng> EncodePngFiles(const std::vector<const ImageItem*>& items) {
  std::vector<EncodedPng> encoded(items.size());
  std::vector<const IconImage*> icons(items.size(), nullptr);
  std::vector<const Dib*> bitmaps(items.size(), nullptr);
  uint64_t pixels = 0;  // of the pictures that are encoded, not copied
  for (size_t i = 0; i < items.size(); ++i) {
    const ImageItem& item = *items[i];
    if (HoldsIcon(item.kind)) {
      icons[i] = FindIcon(item.handle);
      // A stored PNG is only copied, so its pixels don't count towards the threshold; the item
      // still goes through the second pass.
      if (icons[i] != nullptr && !icons[i]->storedPng.empty()) continue;
    } else if (item.kind == ImageKind::Bitmap) {
      bitmaps[i] = FindBitmap(item.handle);
    } else {
      continue;
    }
    pixels += uint64_t{item.width} * item.height;
  }
  parallelForIf(pixels >= kParallelEncodePixels, items.size(), [&](size_t i) {
    // Each call writes only its own entry, so the workers need no lock.
    EncodedPng& png = encoded[i];
    png.handled = HoldsIcon(items[i]->kind) || items[i]->kind == ImageKind::Bitmap;
    if (!png.handled) return;
    try {
      // This error stands when the lookup found no object and both pointers are null.
      Result<std::vector<uint8_t>> bytes = Error{ErrorCode::NotFound, write_failure::kUnreadable};
      if (icons[i] != nullptr) bytes = PngOfIconImage(*icons[i]);
      if (bitmaps[i] != nullptr) bytes = PngOfDib(*bitmaps[i]);
      if (bytes) {
        png.bytes = std::move(bytes).value();
      } else {
        png.failure = EncodeFailureText(bytes.error());
      }
    } catch (const std::bad_alloc&) {
      // Running out of memory costs this picture alone; the others keep their results.
      png.bytes.reset();
      png.failure = write_failure::kNoMemory;
    }
  });
  return encoded;
}

WriteResult WriteEncodedPng(const EncodedPng& png, const std::string& path) {
  if (!png.bytes)
    return WriteResult::Failure(png.failure != nullptr ? png.failure : write_failure::kUnreadable);
  OutputFile output(path);
  output.Write(*png.bytes);
  return output.Finish();
}

}  // namespace glyph
