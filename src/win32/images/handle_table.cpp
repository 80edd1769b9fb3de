// The one table of image objects for the process. An icon's picture is never changed once
// made, so several icon handles may share one (CopyIcon), and the bitmaps GetIconInfo hands
// out are views of its two pictures rather than copies.
#include <memory>
#include <unordered_set>
#include <variant>

#include "formats/images/dib_decoder.h"
#include "formats/images/icon_image_decoder.h"
#include "win32/images/image_handles.h"
#include "win32/images/kept_pixels.h"
#include "win32/numbered_handles.h"

namespace glyph {
namespace {

using SharedIcon = std::shared_ptr<const IconImage>;

// A bitmap that is one of an icon's pictures: it keeps the icon's picture alive, so it
// outlives the icon's handles.
struct IconPicture {
  SharedIcon icon;
  IconPart part = IconPart::Mask;
  const Dib& dib() const { return part == IconPart::Colour ? *icon->color : icon->mask; }
};

using ImageObject = std::variant<Dib, SharedIcon, IconPicture>;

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

template <class... T>
bool release(uint32_t handle) {
  return table()
      .TakeIf(handle, [](const ImageObject& object) { return (std::holds_alternative<T>(object) || ...); })
      .has_value();
}

}  // namespace

HBITMAP CreateBitmapHandle(Dib bitmap) {
  if (!DecodedPicturesKeepPixels()) DropPixels(bitmap);
  return insert(std::move(bitmap));
}
HICON CreateIconHandle(IconImage icon) {
  if (!DecodedPicturesKeepPixels()) DropPixels(icon);
  return insert(std::make_shared<const IconImage>(std::move(icon)));
}
HICON CopyIcon(HICON icon) {
  const std::optional<ImageObject> object = table().Copy(icon);
  const SharedIcon* image = object ? std::get_if<SharedIcon>(&*object) : nullptr;
  return image == nullptr ? 0 : insert(*image);
}
HBITMAP ShareIconPicture(HICON icon, IconPart part) {
  // Like CopyIcon: the picture is taken under the table's lock.
  const std::optional<ImageObject> object = table().Copy(icon);
  const SharedIcon* image = object ? std::get_if<SharedIcon>(&*object) : nullptr;
  if (image == nullptr || (part == IconPart::Colour && !(*image)->color)) return 0;
  return insert(IconPicture{*image, part});
}
const Dib* FindBitmap(HBITMAP bitmap) {
  if (const Dib* dib = find<Dib>(bitmap)) return dib;
  const IconPicture* picture = find<IconPicture>(bitmap);
  return picture == nullptr ? nullptr : &picture->dib();
}
const IconImage* FindIcon(HICON icon) {
  const SharedIcon* image = find<SharedIcon>(icon);
  return image == nullptr ? nullptr : image->get();
}
bool DestroyIcon(HICON icon) { return release<SharedIcon>(icon); }
bool DeleteObject(HBITMAP bitmap) { return release<Dib, IconPicture>(bitmap); }

size_t LiveObjectCount() { return table().Size(); }

uint64_t LiveImageBytes() {
  uint64_t bytes = 0;
  std::unordered_set<const IconImage*> counted;
  table().ForEach([&](const ImageObject& object) {
    if (const Dib* dib = std::get_if<Dib>(&object)) {
      bytes += decodedBytes(*dib);
      return;
    }
    // An icon's picture counts once, however many icons and bitmaps share it.
    const SharedIcon& icon = std::holds_alternative<SharedIcon>(object) ? std::get<SharedIcon>(object)
                                                                        : std::get<IconPicture>(object).icon;
    if (counted.insert(icon.get()).second) bytes += decodedBytes(*icon);
  });
  return bytes;
}

// The screen context carries no state here: every read is device-independent.
HDC GetDC(uint32_t /*window*/) { return 1; }
int ReleaseDC(uint32_t /*window*/, HDC dc) { return dc != 0 ? 1 : 0; }

}  // namespace glyph
