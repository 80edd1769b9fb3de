// The selected picture onto the clipboard, as an image the clipboard owns.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "win32/images/image_handles.h"
#include "view/glyphcrate_view.h"
#include "view/ready_picture.h"

namespace glyph {
namespace {

// The colour image of an icon, through the bitmaps GetIconInfo hands out; both are released
// here, since the clipboard takes a copy of the pixels and no handle.
QImage iconColourImage(HICON icon) {
  ICONINFO info;
  if (!GetIconInfo(icon, &info)) return QImage();
  QImage image;
  if (info.hbmColor != 0) {
    if (const Dib* colour = FindBitmap(info.hbmColor)) image = BitmapAsImage(*colour);
  } else if (const Dib* mask = FindBitmap(info.hbmMask)) {
    // A monochrome icon has no colour bitmap: its colour image is the XOR half of the mask,
    // the lower half (white where the bit is set).
    const QImage both = BitmapAsImage(*mask);
    const int height = mask->height / 2;
    if (!both.isNull() && height > 0) image = both.copy(0, height, both.width(), height);
  }
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return image;
}

}  // namespace

bool CGlyphcrateView::CopyItemToClipboard(QWidget* /*owner*/, const ImageItem& item) {
  QImage image;
  if (item.kind == ImageKind::Bitmap) {
    // A copy: the item keeps its own handle, whatever later happens to the clipboard.
    if (const Dib* bitmap = FindBitmap(item.handle)) image = BitmapAsImage(*bitmap);
  } else if (HoldsIcon(item.kind)) {
    image = iconColourImage(item.handle);
  } else {
    return false;
  }
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (image.isNull() || clipboard == nullptr) return false;
  clipboard->setImage(image);
  const QMimeData* data = clipboard->mimeData();
  return data != nullptr && data->hasImage();
}

}  // namespace glyph
