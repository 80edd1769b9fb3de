// LoadImageA for bitmaps: from a module's RT_BITMAP resource or from a .bmp / .dib file.
// Both paths end in the pure decoders and then in the handle table.
#include <new>
#include <utility>

#include "formats/bytes/checked_alloc.h"
#include "formats/bytes/limits.h"
#include "formats/images/dib_decoder.h"
#include "win32/files/posix_file.h"
#include "win32/images/image_handles.h"
#include "win32/modules/module_loader.h"

namespace glyph {
namespace {

Result<HBITMAP> handleFor(Result<Dib> decoded) {
  if (!decoded) return decoded.error();
  const HBITMAP handle = CreateBitmapHandle(std::move(decoded).value());
  if (handle == 0) return Error{ErrorCode::OverLimit, "no bitmap handle is left"};
  return handle;
}

HBITMAP handleOrZero(const Result<HBITMAP>& made) { return made ? *made : 0; }

HBITMAP loadFromModule(HMODULE module, const ResourceName& name) {
  HRSRC found = FindResourceA(module, name, RT_BITMAP);
  if (found == nullptr) return 0;
  HGLOBAL loaded = LoadResource(module, found);
  if (loaded == nullptr) return 0;
  const ByteView bytes = LockResource(loaded);
  if (bytes.empty()) return 0;
  return handleOrZero(BitmapFromPackedDib(bytes));
}

HBITMAP loadFromFile(const ResourceName& name) {
  if (name.isNumber() || name.text().empty()) return 0;
  // No bitmap within the limits needs a file larger than the buffer limit.
  auto bytes = readWholeFile(name.text(), limits::kMaxBufferBytes);
  if (!bytes) return 0;
  return handleOrZero(BitmapFromFileBytes(ByteView(bytes->data(), bytes->size())));
}

// A picture that memory cannot hold fails alone, like a broken one.
template <class Decode>
Result<HBITMAP> decodeToHandle(Decode decode) {
  try {
    return handleFor(decode());
  } catch (const std::bad_alloc&) {
    return outOfMemoryForPixels();
  }
}

}  // namespace

Result<HBITMAP> BitmapFromPackedDib(ByteView packed) {
  return decodeToHandle([packed] { return decodePackedDib(packed); });
}

Result<HBITMAP> BitmapFromFileBytes(ByteView file) {
  return decodeToHandle([file] { return decodeBitmapFile(file); });
}

Result<HBITMAP> BitmapFromDecoded(Result<Dib> decoded) {
  return decodeToHandle([&decoded] { return std::move(decoded); });
}

HBITMAP LoadImageA(HMODULE module, const ResourceName& name, uint32_t type, int32_t width, int32_t height,
                   uint32_t flags) {
  // Only the picture's own size is supported: a requested size would mean scaling.
  if (type != IMAGE_BITMAP || width != 0 || height != 0) return 0;
  if (flags == LR_LOADFROMFILE) return module == nullptr ? loadFromFile(name) : 0;
  if (flags == 0 && module != nullptr) return loadFromModule(module, name);
  return 0;
}

}  // namespace glyph
