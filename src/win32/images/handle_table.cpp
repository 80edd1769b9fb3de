// The one table of image objects for the process.
#include <variant>

#include "win32/images/image_handles.h"
#include "win32/numbered_handles.h"

namespace glyph {
namespace {

using ImageObject = std::variant<Dib, IconImage>;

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
HICON CreateIconHandle(IconImage icon) { return insert(std::move(icon)); }
const Dib* FindBitmap(HBITMAP bitmap) { return find<Dib>(bitmap); }
const IconImage* FindIcon(HICON icon) { return find<IconImage>(icon); }
bool DestroyIcon(HICON icon) { return release<IconImage>(icon); }
bool DeleteObject(HBITMAP bitmap) { return release<Dib>(bitmap); }

size_t LiveObjectCount() { return table().Size(); }

// The screen context carries no state here: every read is device-independent.
HDC GetDC(uint32_t /*window*/) { return 1; }
int ReleaseDC(uint32_t /*window*/, HDC dc) { return dc != 0 ? 1 : 0; }

}  // namespace glyph
