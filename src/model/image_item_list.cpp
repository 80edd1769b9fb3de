/*
 * Keeps ImageItem values in order in one malloc block and moves them as raw bytes. Append grows
 * the block when it is full and has the pages ahead of the write position asked for in steps,
 * while Remove closes the gap and lowers only the count. size_ and prefaulted_ stay within
 * capacity_, and size_ meeting prefaulted_ tells Append that the next step is due.
 */
#include "model/image_item_list.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "base/prefault.h"

namespace glyph {

// realloc, memcpy and memmove run no constructors, and free runs no destructors.
static_assert(std::is_trivially_copyable_v<ImageItem> && std::is_trivially_destructible_v<ImageItem>,
              "the list moves its items as bytes");

ImageItemList::ImageItemList(const ImageItemList& other) {
  if (other.size_ == 0) return;
  Grow(other.size_);
  std::memcpy(static_cast<void*>(items_), other.items_, other.size_ * sizeof(ImageItem));
  size_ = other.size_;
}

// The source is left an empty, usable list; if it kept the pointer, both destructors would free
// the same block.
ImageItemList::ImageItemList(ImageItemList&& other) noexcept
    : items_(std::exchange(other.items_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      prefaulted_(std::exchange(other.prefaulted_, 0)) {}

ImageItemList& ImageItemList::operator=(const ImageItemList& other) {
  // The copy is complete before the move assignment frees the old block, so a bad_alloc leaves
  // this list unchanged.
  if (this != &other) *this = ImageItemList(other);
  return *this;
}

ImageItemList& ImageItemList::operator=(ImageItemList&& other) noexcept {
  if (this != &other) {
    std::free(items_);
    items_ = std::exchange(other.items_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    prefaulted_ = std::exchange(other.prefaulted_, 0);
  }
  return *this;
}

ImageItemList::~ImageItemList() { std::free(items_); }

void ImageItemList::Grow(size_t least) {
  // Capacity starts at 16 and doubles, unless least asks for more: copying 100 items into a new
  // list allocates exactly 100.
  size_t capacity = capacity_ < 16 ? 16 : capacity_ * 2;
  if (capacity < least) capacity = least;
  if (capacity > SIZE_MAX / sizeof(ImageItem)) throw std::bad_alloc();
  void* grown = std::realloc(static_cast<void*>(items_), capacity * sizeof(ImageItem));
  // A failed realloc leaves the old block valid, and items_ still points to it, so the list
  // survives the throw.
  if (grown == nullptr) throw std::bad_alloc();
  items_ = static_cast<ImageItem*>(grown);
  capacity_ = capacity;
  if (prefaulted_ > size_) prefaulted_ = size_;  // the pages past the items may not have moved with them
}

void ImageItemList::Append(const ImageItem& item) {
  if (size_ == capacity_) {
    // item may be one of this list's own, which growing moves.
    const ImageItem copy = item;
    Grow(size_ + 1);
    Prefault();
    items_[size_++] = copy;
    return;
  }
  if (size_ == prefaulted_) Prefault();
  items_[size_++] = item;
}

void ImageItemList::Prefault() {
  // A short list's pages are the heap's, faulted in already or in a few faults.
  constexpr size_t kFromItems = (size_t{256} << 10) / sizeof(ImageItem);
  constexpr size_t kStepItems = (size_t{1} << 20) / sizeof(ImageItem);
  if (capacity_ < kFromItems) {
    // Marking the whole capacity keeps Append from calling here again before the block is full.
    prefaulted_ = capacity_;
    return;
  }
  // A copied list has prefaulted_ at 0, below its items, so the larger of the two is where asking
  // for pages makes sense.
  const size_t from = size_ > prefaulted_ ? size_ : prefaulted_;
  const size_t to = from + kStepItems < capacity_ ? from + kStepItems : capacity_;
  prefaultForWriting(items_ + from, (to - from) * sizeof(ImageItem));
  prefaulted_ = to;
}

int32_t ImageItemList::IndexOf(const ImageItem* item) const {
  if (size_ == 0 || item == nullptr) return -1;
  // Compare addresses through std::less, which gives a total order for any pointers.
  const ImageItem* first = items_;
  const ImageItem* last = first + size_;
  if (std::less<const ImageItem*>()(item, first) || !std::less<const ImageItem*>()(item, last)) return -1;
  // Only a pointer inside the used part gets here, which the subtraction needs to be defined.
  return static_cast<int32_t>(item - first);
}

bool ImageItemList::Remove(const ImageItem* item) {
  const int32_t index = IndexOf(item);
  if (index < 0) return false;
  const auto at = static_cast<size_t>(index);
  // The ranges overlap, hence memmove. Removing index 1 of 5 moves three items down; removing the
  // last moves zero bytes.
  std::memmove(static_cast<void*>(items_ + at), items_ + at + 1, (size_ - at - 1) * sizeof(ImageItem));
  --size_;
  return true;
}

int32_t FindStandardIcon(const ImageItemList& list, int32_t start) {
  uint16_t best = 0;
  int32_t result = -1;
  for (int32_t i = start < 0 ? 0 : start; i < list.Count(); ++i) {
    const ImageItem& item = list.At(i);
    // The strict comparison keeps the earliest of equals: depths 4, 32, 32 at indexes 0 to 2 give
    // 1. As best starts at 0, an item with bitCount 0 is not chosen.
    if (item.width == 32 && item.height == 32 && item.bitCount > best) {
      best = item.bitCount;
      result = i;
    }
  }
  return result;
}

}  // namespace glyph
