/*
 * Classifies a byte buffer by comparing its leading bytes with a series of signatures; the first
 * match wins, and content that matches none falls through to Module.
 */
#include "formats/file_content_kind.h"

#include <cstring>

#include "formats/images/icon_image_decoder.h"

namespace glyph {
namespace {

bool StartsWith(ByteView bytes, const char* magic, size_t length) {
  // The length is passed in because some signatures contain zero bytes, where strlen would stop.
  // The size test comes first so that memcmp never reads past a short buffer.
  return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

}  // namespace

ContentKind KindOfContent(ByteView bytes) {
  if (StartsWith(bytes, "\0\0\1\0", 4)) return ContentKind::IconFile;
  // The entry count too: a module's first bytes are never 0, 0, 2, 0.
  if (StartsWith(bytes, "\0\0\2\0", 4) && bytes.size() >= 6 && (bytes.data()[4] | bytes.data()[5]) != 0) {
    return ContentKind::CursorFile;
  }
  if (StartsWith(bytes, "BM", 2)) return ContentKind::BitmapFile;
  if (isPngData(bytes)) return ContentKind::PngFile;
  if (IsAnimatedCursorContent(bytes)) return ContentKind::AnimatedCursorFile;
  return ContentKind::Module;
}

bool IsAnimatedCursorContent(ByteView bytes) {
  return StartsWith(bytes, "RIFF", 4) && bytes.size() >= 12 && std::memcmp(bytes.data() + 8, "ACON", 4) == 0;
}

}  // namespace glyph
