// The one table of image objects for the process. An icon's picture is never changed once
// made, so several icon handles may share one (CopyIcon).
#include <memory>
#include <unordered_set>
#include <variant>

#include "formats/images/dib_decoder.h"
#include "formats/images/icon_image_decoder.h"
#include "win32/images/image_handles.h"
#include "win32/numbered_handles.h"

namespace glyph {
namespace {

using SharedIcon = std::shared_ptr<const IconImage>;
using ImageObject = std::variant<Dib, SharedIcon>;

NumberedHandles<ImageObject>& table() {
  static NumberedHandles<ImageObject> instance;
  return instance;
}

uint32_t insert(ImageObject object) { return table().Insert(std::move(object), UINT32_MAX); }

template <class T>
const T* find(uint32_t handle) {
  ImageObject* object = table().Find(handle);
  return object == nullptr ? nullptr : std::get_if<T>(object);
}

template <class T>
bool release(uint32_t handle) {
  return table()
      .TakeIf(handle, [](const ImageObject& object) { return std::holds_alternative<T>(object); })
      .has_value();
}

}  // namespace

HBITMAP CreateBitmapHandle(Dib bitmap) { return insert(std::move(bitmap)); }
HICON CreateIconHandle(IconImage icon) {
  return insert(std::make_shared<const IconImage>(std::move(icon)));
}
HICON CopyIcon(HICON icon) {
  const std::optional<ImageObject> object = table().Copy(icon);
  const SharedIcon* image = object ? std::get_if<SharedIcon>(&*object) : nullptr;
  return image == nullptr ? 0 : insert(*image);
}
const Dib* FindBitmap(HBITMAP bitmap) { return find<Dib>(bitmap); }
const IconImage* FindIcon(HICON icon) {
  const SharedIcon* image = find<SharedIcon>(icon);
  return image == nullptr ? nullptr : image->get();
}
bool DestroyIcon(HICON icon) { return release<SharedIcon>(icon); }
bool DeleteObject(HBITMAP bitmap) { return release<Dib>(bitmap); }

size_t LiveObjectCount() { return table().Size(); }

uint64_t LiveImageBytes() {
  uint64_t bytes = 0;
  std::unordered_set<const IconImage*> counted;
  table().ForEach([&](const ImageObject& object) {
    if (const Dib* dib = std::get_if<Dib>(&object)) {
      bytes += decodedBytes(*dib);
    } else if (const SharedIcon& icon = std::get<SharedIcon>(object); counted.insert(icon.get()).second) {
      bytes += decodedBytes(*icon);
    }
  });
  return bytes;
}

// The screen context carries no state here: every read is device-independent.
HDC GetDC(uint32_t /*window*/) { return 1; }
int ReleaseDC(uint32_t /*window*/, HDC dc) { return dc != 0 ? 1 : 0; }

}  // namespace glyph
