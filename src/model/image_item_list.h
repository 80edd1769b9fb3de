#pragma once
// An ordered, growable sequence of ImageItem values. Appending may move the items, so a
// pointer into the list is valid only until the list changes. No operation releases handles.
#include <cstdint>
#include <vector>

#include "model/image_item.h"

namespace glyph {

class ImageItemList {
 public:
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  ImageItem& At(int32_t index) { return items_[static_cast<size_t>(index)]; }
  const ImageItem& At(int32_t index) const { return items_[static_cast<size_t>(index)]; }
  void Append(const ImageItem& item) { items_.push_back(item); }
  ImageItem& Back() { return items_.back(); }
  const ImageItem& Back() const { return items_.back(); }
  // Removes the item that item points to, when it is one of this list's items; the items
  // behind it move up one place. A pointer into no item of this list removes nothing.
  bool Remove(const ImageItem* item);
  void Clear() { items_.clear(); }
  // The index of item in this list, or -1.
  int32_t IndexOf(const ImageItem* item) const;

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<ImageItem> items_;
};

// The index of the best standard icon at index start or later: the first 32x32 item with
// the greatest bit count. -1 when there is none.
int32_t FindStandardIcon(const ImageItemList& list, int32_t start);

}  // namespace glyph
