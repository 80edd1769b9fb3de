/*
 * Checks the growable list of image items and the search for a standard icon in it. The items are
 * built by hand, and their handles are plain numbers that serve as labels: a test reads a handle
 * back to learn which item ended up where. The tests cover appending, removal by address, copying
 * and moving, and the index that the search returns. References into the list matter throughout,
 * because items are changed, appended again and removed through them.
 */
#include "model/image_item_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace glyph {
namespace {

// A height of 0 means "same as the side"; any other value makes an item that is not square, such
// as 32x16.
ImageItem square(uint16_t side, uint16_t bitCount, uint32_t handle, uint16_t height = 0) {
  ImageItem item;
  item.kind = ImageKind::Icon;
  item.width = side;
  item.height = height == 0 ? side : height;
  item.bitCount = bitCount;
  item.handle = handle;
  return item;
}

ImageItemList listOf(const std::vector<ImageItem>& items) {
  ImageItemList list;
  for (const ImageItem& item : items) list.Append(item);
  return list;
}

TEST(ImageItemListTest, FindStandardIcon) {
  struct Case {
    const char* what;
    std::vector<ImageItem> items;
    int32_t start;
    int32_t expected;
  };
  // In the first case index 0 is passed over for its size despite its 32 bits, index 2 beats index
  // 1 with 8 bits over 4, and index 3 only equals it, so the answer stays 2. The result is a
  // position in the whole list, not one counted from the start: with start 1 the match at index 1
  // gives 1. No match gives -1.
  const Case cases[] = {
      {"first of equal greatest counts wins",
       {square(16, 32, 1), square(32, 4, 2), square(32, 8, 3), square(32, 8, 4)},
       0,
       2},
      {"start equals count", {square(32, 8, 1)}, 1, -1},
      {"empty list", {}, 0, -1},
      {"no exact 32x32", {square(32, 32, 1, 16), square(48, 32, 2), square(16, 32, 3, 32)}, 0, -1},
      {"item before start never returned", {square(32, 32, 1), square(32, 4, 2)}, 1, 1},
      {"nothing after start", {square(32, 32, 1), square(48, 8, 2)}, 1, -1},
      {"kind not examined", {ImageItem{}, square(32, 24, 5)}, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindStandardIcon(listOf(c.items), c.start), c.expected) << c.what;
  }
}

TEST(ImageItemListTest, AppendBackAtAndClear) {
  ImageItemList list;
  EXPECT_EQ(list.Count(), 0);
  list.Append(square(16, 4, 1));
  list.Append(square(32, 8, 2));
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Back().handle, 2u);
  list.At(0).drawX = 40;  // changed in place
  EXPECT_EQ(list.At(0).drawX, 40);
  // Appending an item of the list itself copies it even when the list grows.
  for (int i = 0; i < 100; ++i) list.Append(list.At(0));
  // Item 0 was passed by reference while the list grew to 102 items. Were its storage given up
  // before the copy was made, these values would be lost.
  EXPECT_EQ(list.Back().handle, 1u);
  EXPECT_EQ(list.Back().drawX, 40);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(ImageItemListTest, RemoveByReference) {
  ImageItemList list = listOf({square(16, 4, 1), square(32, 8, 2), square(48, 8, 3)});
  EXPECT_TRUE(list.Remove(&list.At(1)));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.At(0).handle, 1u);
  EXPECT_EQ(list.At(1).handle, 3u);  // moved up, order kept

  ImageItemList other = listOf({square(16, 4, 9)});
  // Has the same fields as the list's first item, yet it is refused below: removal goes by the
  // item's address, not by equal contents.
  const ImageItem outside = square(16, 4, 1);
  EXPECT_FALSE(list.Remove(&other.At(0)));
  EXPECT_FALSE(list.Remove(&outside));
  EXPECT_FALSE(list.Remove(nullptr));
  EXPECT_FALSE(list.Remove(&list.At(0) + 2));  // one past the end
  EXPECT_EQ(list.Count(), 2);

  EXPECT_TRUE(list.Remove(&list.Back()));
  EXPECT_TRUE(list.Remove(&list.At(0)));
  EXPECT_EQ(list.Count(), 0);
  // On an empty list there is nothing to match, and the call still has to answer false.
  EXPECT_FALSE(list.Remove(&outside));
}

TEST(ImageItemListTest, CopiesAreApartAndMovesLeaveAnEmptyList) {
  ImageItemList list;
  // Handles run one ahead of positions, so index 49999 holds handle 50000.
  for (uint32_t i = 1; i <= 50000; ++i) list.Append(square(16, 4, i));  // grown many times
  ImageItemList copy = list;
  copy.At(0).handle = 0;
  EXPECT_EQ(list.At(0).handle, 1u);
  EXPECT_EQ(copy.At(49999).handle, 50000u);

  ImageItemList moved = std::move(list);
  EXPECT_EQ(moved.Count(), 50000);
  EXPECT_EQ(list.Count(), 0);  // NOLINT: a moved-from list is empty and can be used again
  list.Append(square(32, 8, 7));
  EXPECT_EQ(list.Back().handle, 7u);

  // The copy held 50000 items before; afterwards it must hold just the one, with nothing left over
  // from the old contents.
  copy = list;  // assigning over a larger list
  ASSERT_EQ(copy.Count(), 1);
  EXPECT_EQ(copy.At(0).handle, 7u);
  copy = std::move(moved);
  EXPECT_EQ(copy.Count(), 50000);
  EXPECT_EQ(copy.Back().handle, 50000u);
}

}  // namespace
}  // namespace glyph
