#include "model/image_item_list.h"

#include <functional>

namespace glyph {

int32_t ImageItemList::IndexOf(const ImageItem* item) const {
  if (items_.empty() || item == nullptr) return -1;
  // Compare addresses through std::less, which gives a total order for any pointers.
  const ImageItem* first = items_.data();
  const ImageItem* last = first + items_.size();
  if (std::less<const ImageItem*>()(item, first) || !std::less<const ImageItem*>()(item, last)) return -1;
  return static_cast<int32_t>(item - first);
}

bool ImageItemList::Remove(const ImageItem* item) {
  const int32_t index = IndexOf(item);
  if (index < 0) return false;
  items_.erase(items_.begin() + index);
  return true;
}

int32_t FindStandardIcon(const ImageItemList& list, int32_t start) {
  uint16_t best = 0;
  int32_t result = -1;
  for (int32_t i = start < 0 ? 0 : start; i < list.Count(); ++i) {
    const ImageItem& item = list.At(i);
    if (item.width == 32 && item.height == 32 && item.bitCount > best) {
      best = item.bitCount;
      result = i;
    }
  }
  return result;
}

}  // namespace glyph
