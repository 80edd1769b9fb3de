#pragma once
// Ready-to-paint pictures per handle. Handle numbers are never reused and the objects behind
// them never change, so an entry stays right while its handle is live; entries of released
// handles are dropped.
#include <QCache>
#include <cstdint>

#include "model/image_item.h"
#include "view/ready_picture.h"

namespace glyph {

class PictureCache {
 public:
  // Bytes of converted pixels kept at most; the least recently used go first.
  static constexpr qsizetype kDefaultBudget = qsizetype{256} << 20;

  explicit PictureCache(qsizetype budget = kDefaultBudget);

  // The whole picture behind handle, converted for kind; nullptr when the handle is not a
  // live object of that kind, the object is broken, or the picture is larger than the budget
  // (then draw it band by band with the Render functions).
  const ReadyPicture* Find(HANDLE32 handle, ImageKind kind);
  // Forgets the entries whose handles are no longer live.
  void DropReleased();
  void Clear() { entries_.clear(); }
  qsizetype Count() const { return entries_.count(); }

 private:
  QCache<HANDLE32, ReadyPicture> entries_;
};

}  // namespace glyph
