#include "view/picture_cache.h"

#include <QList>

#include "win32/images/image_handles.h"

namespace glyph {
namespace {

bool isLive(HANDLE32 handle, ImageKind kind) {
  if (kind == ImageKind::Bitmap) return FindBitmap(handle) != nullptr;
  if (HoldsIcon(kind)) return FindIcon(handle) != nullptr;
  return false;
}

// Bytes a whole conversion takes: four per pixel, twice for an icon that may need its XOR
// image as well.
qsizetype wholeCost(QSize size, ImageKind kind) {
  const qsizetype pixels = qsizetype{size.width()} * size.height();
  return pixels * 4 * (HoldsIcon(kind) ? 2 : 1);
}

qsizetype dibBytes(const Dib& dib) {
  return static_cast<qsizetype>(dib.bits.size() + dib.palette.size() * sizeof(RgbQuad));
}

}  // namespace

qsizetype ReadyBudget(qsizetype clientPixels) {
  // Clamped before multiplying, so that no client size overflows the product.
  const qsizetype pixels = std::clamp<qsizetype>(clientPixels, 0, kMaximumBudget);
  return std::clamp(kScreensKept * 4 * pixels, kMinimumBudget, kMaximumBudget);
}

qsizetype DecodedBytes(HANDLE32 handle, ImageKind kind) {
  if (kind == ImageKind::Bitmap) {
    const Dib* bitmap = FindBitmap(handle);
    return bitmap != nullptr ? dibBytes(*bitmap) : 0;
  }
  if (HoldsIcon(kind)) {
    const IconImage* icon = FindIcon(handle);
    if (icon == nullptr) return 0;
    return dibBytes(icon->mask) + (icon->color ? dibBytes(*icon->color) : 0);
  }
  return 0;
}

PictureCache::PictureCache(qsizetype budget) : entries_(budget) {}

const ReadyPicture* PictureCache::Find(HANDLE32 handle, ImageKind kind) {
  if (ReadyPicture* cached = entries_.object(handle)) {
    // A released handle's entry must never be drawn, even before DropReleased runs.
    if (isLive(handle, kind)) return cached;
    entries_.remove(handle);
    return nullptr;
  }
  std::optional<ReadyPicture> ready;
  if (kind == ImageKind::Bitmap) {
    const Dib* bitmap = FindBitmap(handle);
    if (bitmap == nullptr || wholeCost({bitmap->width, bitmap->height}, kind) > entries_.maxCost()) {
      return nullptr;
    }
    ready = RenderBitmap(*bitmap, 0, bitmap->height);
  } else if (HoldsIcon(kind)) {
    const IconImage* icon = FindIcon(handle);
    if (icon == nullptr) return nullptr;
    const QSize size = IconOwnSize(*icon);
    if (wholeCost(size, kind) > entries_.maxCost()) return nullptr;
    ready = RenderIcon(*icon, 0, size.height());
  }
  if (!ready) return nullptr;
  auto* entry = new ReadyPicture(std::move(*ready));
  const qsizetype cost = std::max<qsizetype>(entry->bytes(), 1);
  // QCache owns the entry from here, also when it refuses it.
  if (!entries_.insert(handle, entry, cost)) return nullptr;
  return entries_.object(handle);
}

void PictureCache::DropReleased() {
  const QList<HANDLE32> keys = entries_.keys();
  for (HANDLE32 handle : keys) {
    if (FindBitmap(handle) == nullptr && FindIcon(handle) == nullptr) entries_.remove(handle);
  }
}

}  // namespace glyph
