// The message pane's texts, character for character, and when they are written.
#include "view_fixture.h"
#include "view/status_texts.h"

namespace glyph::test {
namespace {

using StatusText = ViewTest;

// One of the three icons also goes into the standard list. Filter 0 reports that 1, while filters
// 1 and 3 count it among the 3 icons, so the total is 3 + 2 = 5, not 6.
TEST_F(StatusText, SummaryOfEachFilter) {
  for (int i = 0; i < 3; ++i) AddIcon(32, 32, 0x112233, i == 0 ? &doc->standardIcons : nullptr);
  AddBitmap(10, 10, 0x445566);
  AddBitmap(10, 10, 0x445566);
  struct Case {
    int32_t filter;
    const char* text;
  };
  // Filters outside 0 to 4 give an empty text. The cursor part of filter 1 is left out while there
  // are no cursors, but filter 4 still writes its 0.
  const Case cases[] = {
      {0, "显示类型: 仅标准图标.   标准图标个数: 1"},
      {1, "显示类型: 所有图像.   图像个数 : 5 (3 个图标, 2 个位图)"},
      {2, "显示类型: 仅所有位图.   位图个数 : 2"},
      {3, "显示类型: 仅所有图标.   图标个数 : 3"},
      {4, "显示类型: 仅所有光标.   光标个数 : 0"},
      {5, ""},
      {-1, ""},
  };
  for (const Case& c : cases) {
    view->displayFilter = c.filter;
    view->UpdateStatusText();
    EXPECT_EQ(status.last(), c.text) << c.filter;
  }
  // Cursors, once there are some, are counted among all pictures too.
  EXPECT_EQ(SummaryText(1, 3, 1, 2, 4), "显示类型: 所有图像.   图像个数 : 9 (3 个图标, 2 个位图, 4 个光标)");
  EXPECT_EQ(SummaryText(4, 3, 1, 2, 4), "显示类型: 仅所有光标.   光标个数 : 4");
}

TEST_F(StatusText, SelectedItemDetails) {
  struct Case {
    ImageKind kind;
    uint16_t planes;
    uint16_t bitCount;
    const char* text;
  };
  // The depth shown is planes times bitCount, so 2 planes of 4 bits read as 8bpp. An unknown kind
  // leaves only its name empty.
  const Case cases[] = {
      {ImageKind::Icon, 1, 32, "类型: 图标, 32 X 32, 32bpp, 来自于文件: /data/icons.dll"},
      {ImageKind::Icon, 2, 4, "类型: 图标, 32 X 32, 8bpp, 来自于文件: /data/icons.dll"},
      {ImageKind::Bitmap, 1, 24, "类型: 位图, 32 X 32, 24bpp, 来自于文件: /data/icons.dll"},
      {ImageKind::Cursor, 1, 1, "类型: 光标, 32 X 32, 1bpp, 热点: (7, 30), 来自于文件: /data/icons.dll"},
      {static_cast<ImageKind>(9), 1, 8, "类型: , 32 X 32, 8bpp, 来自于文件: /data/icons.dll"},
  };
  // The hotspot is set for every case, which shows that only the cursor's text prints it.
  ImageItem item;
  item.width = 32;
  item.height = 32;
  item.SetSourcePath("/data/icons.dll");
  item.hotspotX = 7;
  item.hotspotY = 30;
  for (const Case& c : cases) {
    item.kind = c.kind;
    item.planes = c.planes;
    item.bitCount = c.bitCount;
    EXPECT_EQ(SelectionText(item), c.text);
  }
  // Through the view: the selection wins over the summary, with every character of the path.
  ImageItem& icon = AddIcon(48, 16, 0x112233);
  // The long path would reveal a fixed-size buffer, and the %s would reveal a path used as a
  // format string.
  icon.SetSourcePath(std::string(250, 'x') + "/图标%s.dll");
  doc->selected = &icon;
  view->UpdateStatusText();
  EXPECT_EQ(status.last(), "类型: 图标, 48 X 16, 24bpp, 来自于文件: " + std::string(icon.SourcePath()));
}

TEST_F(StatusText, EveryPaintEndsByRefreshingTheMessagePane) {
  AddIcon(32, 32, 0x112233);
  Update();
  // Earlier messages are dropped so that the text read below must come from the paint.
  status.messages.clear();
  Paint();
  EXPECT_EQ(status.last(), "显示类型: 所有图像.   图像个数 : 1 (1 个图标, 0 个位图)");
  doc->selected = &doc->icons.At(0);
  view->viewport()->grab();  // a real paint event
  EXPECT_EQ(status.last(), "类型: 图标, 32 X 32, 24bpp, 来自于文件: /data/icons.dll");
}

}  // namespace
}  // namespace glyph::test
