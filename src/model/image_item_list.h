#pragma once
// An ordered, growable sequence of ImageItem values. Appending may move the items, so a
// pointer into the list is valid only until the list changes. No operation releases handles.
#include <cstdint>
#include <cstddef>

#include "model/image_item.h"

namespace glyph {

// The items lie in one block that grows by realloc: an item is a plain value, so a large
// list moves by remapping its pages rather than by copying them into fresh ones, which a
// batch of thousands of files would otherwise pay for in page faults on the loading thread.
class ImageItemList {
 public:
  ImageItemList() = default;
  ImageItemList(const ImageItemList& other);
  ImageItemList(ImageItemList&& other) noexcept;
  ImageItemList& operator=(const ImageItemList& other);
  ImageItemList& operator=(ImageItemList&& other) noexcept;
  ~ImageItemList();

  int32_t Count() const { return static_cast<int32_t>(size_); }
  ImageItem& At(int32_t index) { return items_[static_cast<size_t>(index)]; }
  const ImageItem& At(int32_t index) const { return items_[static_cast<size_t>(index)]; }
  // Throws std::bad_alloc when the list cannot grow; the list is then as it was.
  void Append(const ImageItem& item);
  ImageItem& Back() { return items_[size_ - 1]; }
  const ImageItem& Back() const { return items_[size_ - 1]; }
  // Removes the item that item points to, when it is one of this list's items; the items
  // behind it move up one place. A pointer into no item of this list removes nothing.
  bool Remove(const ImageItem* item);
  void Clear() { size_ = 0; }
  // The index of item in this list, or -1.
  int32_t IndexOf(const ImageItem* item) const;

  ImageItem* begin() { return items_; }
  ImageItem* end() { return items_ + size_; }
  const ImageItem* begin() const { return items_; }
  const ImageItem* end() const { return items_ + size_; }

 private:
  void Grow(size_t least);
  // Asks for the pages of the next items at once, a MiB at a time, once the list is large.
  void Prefault();

  ImageItem* items_ = nullptr;  // from malloc; capacity_ items, the first size_ of them in use
  size_t size_ = 0;
  size_t capacity_ = 0;
  size_t prefaulted_ = 0;  // items below this one have had their pages asked for
};

// The index of the best standard icon at index start or later: the first 32x32 item with
// the greatest bit count. -1 when there is none.
int32_t FindStandardIcon(const ImageItemList& list, int32_t start);

}  // namespace glyph
