#pragma once
// Ready-to-paint pictures per handle. Handle numbers are never reused and the objects behind
// them never change, so an entry stays right while its handle is live; entries of released
// handles are dropped.
#include <QCache>
#include <algorithm>
#include <cstdint>

#include "model/image_item.h"
#include "view/ready_picture.h"

namespace glyph {

// How many bytes of ready pictures a window keeps: what the pictures in and around view
// take (kScreensKept client areas, at four bytes a pixel), so that scrolling back a screen
// finds them ready, and never less than kMinimumBudget, so that a small window still scrolls
// smoothly through large pictures. Pictures further away are converted again when they come
// back into view, rather than kept as a second copy of what their handles hold. At most
// kMaximumBudget.
inline constexpr qsizetype kMinimumBudget = qsizetype{8} << 20;
inline constexpr qsizetype kMaximumBudget = qsizetype{256} << 20;
inline constexpr qsizetype kScreensKept = 2;
qsizetype ReadyBudget(qsizetype clientPixels);

// The bytes of the pixels, palette and mask behind a live handle; 0 for any other.
qsizetype DecodedBytes(HANDLE32 handle, ImageKind kind);

class PictureCache {
 public:
  // Bytes of converted pixels kept at most; the least recently used go first.
  static constexpr qsizetype kDefaultBudget = kMaximumBudget;

  explicit PictureCache(qsizetype budget = kDefaultBudget);

  // A new budget; the least recently used entries go until the rest fits.
  void SetBudget(qsizetype budget) { entries_.setMaxCost(std::max<qsizetype>(budget, 1)); }
  qsizetype Budget() const { return entries_.maxCost(); }
  // Bytes of the ready pictures kept now.
  qsizetype Bytes() const { return entries_.totalCost(); }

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
