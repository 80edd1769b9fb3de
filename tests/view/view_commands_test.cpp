// The filter commands with their marks and enabling, copying to the clipboard and the
// feedback page.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>
#include <vector>

#include "commands/command_ids.h"
#include "framework/shell_execute.h"
#include "win32/images/image_handles.h"
#include "view_fixture.h"

namespace glyph::test {
namespace {

// Sends command ids to the view and checks what changes in the view, the document, the status
// pane, the clipboard and the shell. Enabling and marks travel through OnUpdateCmdUI into a
// RecordingCmdUI, whose optionals tell "set to false" from "not set". Actions go through OnCmdMsg,
// or for some copies straight to CopyItemToClipboard, and the result is read back from the
// clipboard. The copy tests also compare LiveObjectCount before and after, so a temporary handle
// that stays behind fails them.
struct FilterCommand {
  uint32_t id;
  DisplayFilter filter;
};
constexpr FilterCommand kFilterCommands[] = {
    {cmd::ID_VIEW_ALL_IMAGES, DisplayFilter::AllImages},
    {cmd::ID_VIEW_STANDARD_ICONS, DisplayFilter::StandardIconsOnly},
    {cmd::ID_VIEW_ALL_ICONS, DisplayFilter::IconsOnly},
    {cmd::ID_VIEW_ALL_BITMAPS, DisplayFilter::BitmapsOnly},
    {cmd::ID_VIEW_ALL_CURSORS, DisplayFilter::CursorsOnly},
};

class Commands : public ViewTest {
 protected:
  // Requires the view to handle the id, so commands it should refuse need a recorder of their own.
  // The check is an EXPECT because ASSERT cannot be used in a function that returns a value.
  RecordingCmdUI Query(uint32_t id) {
    RecordingCmdUI state;
    EXPECT_TRUE(view->OnUpdateCmdUI(id, state)) << id;
    return state;
  }
};

TEST_F(Commands, EmptyDocumentEnablesOnlyAllImagesAndFeedback) {
  for (const FilterCommand& c : kFilterCommands) {
    const RecordingCmdUI state = Query(c.id);
    EXPECT_EQ(state.radio, c.filter == DisplayFilter::AllImages) << c.id;
    // "所有图像" has no enabling condition and is never disabled.
    EXPECT_EQ(state.enabled.value_or(true), c.filter == DisplayFilter::AllImages) << c.id;
  }
  EXPECT_EQ(Query(cmd::ID_EDIT_COPY).enabled, false);
  EXPECT_EQ(Query(cmd::ID_HELP_FEEDBACK).enabled, true);
  // The print commands belong to no menu, key or button, and the view takes none of them.
  RecordingCmdUI print;
  EXPECT_FALSE(view->OnUpdateCmdUI(cmd::ID_FILE_PRINT, print));
  EXPECT_FALSE(view->OnCmdMsg(cmd::ID_FILE_PRINT_PREVIEW));
}

TEST_F(Commands, FilterCommandSetsTheFilterClearsTheSelectionAndLaysOut) {
  // Every AddIcon call appends to doc->icons; the first icon is also listed in standardIcons under
  // the same handle.
  for (int i = 0; i < 30; ++i) AddIcon(100, 40, 0x102030, i == 0 ? &doc->standardIcons : nullptr);
  AddBitmap(20, 20, 0x405060);
  // The returned reference is the entry in cursors, so only that one becomes a Cursor; its twin in
  // icons keeps the kind Icon.
  AddIcon(16, 16, 0x506070, &doc->cursors).kind = ImageKind::Cursor;
  Update();
  for (const FilterCommand& c : kFilterCommands) {
    for (int again = 0; again < 2; ++again) {  // the active filter too
      // Selection and scroll position are set anew in each pass, otherwise the resets checked
      // below would already hold from the pass before.
      doc->selected = &doc->icons.At(1);
      // The scroll bar clamps this to the range of the previous layout, so it moves only where
      // that layout is taller than the client.
      view->verticalScrollBar()->setValue(100);
      status.messages.clear();
      ASSERT_TRUE(view->OnCmdMsg(c.id));
      EXPECT_EQ(view->displayFilter, static_cast<int32_t>(c.filter));
      EXPECT_EQ(doc->selected, nullptr);
      EXPECT_EQ(view->GetScrollPosition(), QPoint(0, 0));
      ASSERT_FALSE(status.messages.empty());
      // Only the first text is compared, since the command may write further ones after clearing
      // the pane.
      EXPECT_EQ(status.messages.front(), "");
      const RecordingCmdUI state = Query(c.id);
      EXPECT_EQ(state.radio, true);
      EXPECT_EQ(state.enabled.value_or(true), true);
    }
  }
  // Standard icons only: the layout counts one icon.
  view->OnViewStandardIcons();
  // Top margin 5, then one row of 40 plus the 10-pixel gap.
  EXPECT_EQ(view->GetTotalSize().height(), 5 + 50);
}

TEST_F(Commands, BitmapsRemovedWhileShownStayMarkedButDisabled) {
  AddBitmap(20, 20, 0x405060);
  view->OnViewAllBitmaps();
  doc->DestroyBitmaps();
  // Runs the view's OnUpdate, which lays out the emptied list while the bitmap filter stays
  // active.
  ui.UpdateAllViews();
  const RecordingCmdUI state = Query(cmd::ID_VIEW_ALL_BITMAPS);
  EXPECT_EQ(state.radio, true);
  EXPECT_EQ(state.enabled, false);
  const QImage shown = Paint();
  EXPECT_EQ(Rgb(shown, 8, 5), kGrey);
  EXPECT_EQ(status.last(), "显示类型: 仅所有位图.   位图个数 : 0");
  EXPECT_EQ(Query(cmd::ID_VIEW_ALL_IMAGES).enabled.value_or(true), true);
}

class Clipboard : public ViewTest {
 protected:
  // Gives a null image when the clipboard holds no picture, so the callers' size checks fail
  // before a pixel is read.
  QImage Copied() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasImage()) return QImage();
    return qvariant_cast<QImage>(data->imageData());
  }
};

TEST_F(Clipboard, CopyIsEnabledBySelectionAndPutsABitmapCopyOnTheClipboard) {
  AddBitmap(3, 2, 0x7080A0);
  Update();
  doc->selected = &doc->bitmaps.At(0);
  // A fresh recorder holds no value, so the true below can only come from the view's handler.
  EXPECT_EQ(RecordingCmdUI().enabled, std::nullopt);
  RecordingCmdUI state;
  view->OnUpdateCmdUI(cmd::ID_EDIT_COPY, state);
  EXPECT_EQ(state.enabled, true);

  const size_t live = LiveObjectCount();
  ASSERT_TRUE(view->OnCmdMsg(cmd::ID_EDIT_COPY));
  EXPECT_EQ(LiveObjectCount(), live);
  const QImage copied = Copied();
  ASSERT_EQ(copied.size(), QSize(3, 2));
  EXPECT_EQ(copied.pixel(2, 1) & 0xFFFFFFu, 0x7080A0u);

  // Another program empties the clipboard: the picture stays in the grid.
  QGuiApplication::clipboard()->clear();
  // The grid's first picture starts at (8, 5), so its pixel (2, 1) lands on (10, 6).
  EXPECT_EQ(Rgb(Paint(), 10, 6), 0x7080A0u);
}

TEST_F(Clipboard, IconGivesItsColourImageOnlyAndNoHandleIsLeft) {
  // Opaque red, then a transparent pixel whose colour bytes are black.
  IconImage icon;
  Dib colour;
  colour.width = 2;
  colour.height = 1;
  colour.bitCount = 24;
  // Bytes run blue, green, red. Two pixels take 6 bytes, and the row is padded to a multiple of 4,
  // hence 8.
  colour.bits = {0, 0, 0xFF, 0, 0, 0, 0, 0};
  icon.color = colour;
  icon.mask.width = 2;
  icon.mask.height = 1;
  icon.mask.bitCount = 1;
  icon.mask.palette = {RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0}};
  // The leftmost pixel is the highest bit: 0x40 is binary 01000000, which sets the mask for x = 1
  // only.
  icon.mask.bits = {0x40, 0, 0, 0};
  ImageItem item;
  item.handle = CreateIconHandle(std::move(icon));
  item.kind = ImageKind::Icon;
  item.width = 2;
  item.height = 1;
  doc->icons.Append(item);

  const size_t live = LiveObjectCount();
  ASSERT_TRUE(CGlyphcrateView::CopyItemToClipboard(view.get(), doc->icons.At(0)));
  EXPECT_EQ(LiveObjectCount(), live) << "the bitmaps GetIconInfo made must not stay behind";
  const QImage copied = Copied().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(copied.size(), QSize(2, 1));
  EXPECT_EQ(copied.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(copied.pixel(1, 0), 0xFF000000u);  // the mask is not applied
}

TEST_F(Clipboard, MonochromeIconGivesItsXorHalfAndOtherKindsNothing) {
  IconImage icon;
  icon.mask.width = 2;
  // Without a colour image the mask holds both halves, so it is twice as high as the picture
  // recorded below.
  icon.mask.height = 2;
  icon.mask.bitCount = 1;
  icon.mask.palette = {RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0}};
  icon.mask.bits = {0x80, 0, 0, 0,   // stored first: the XOR row, white then black
                    0x00, 0, 0, 0};  // the AND row
  ImageItem item;
  item.handle = CreateIconHandle(std::move(icon));
  item.kind = ImageKind::Icon;
  item.width = 2;
  item.height = 1;
  // The document's entry releases the handle at the end; the kind changes below touch only the
  // local item.
  doc->icons.Append(item);
  ASSERT_TRUE(CGlyphcrateView::CopyItemToClipboard(view.get(), item));
  const QImage copied = Copied();
  ASSERT_EQ(copied.size(), QSize(2, 1));
  EXPECT_EQ(copied.pixel(0, 0) & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(copied.pixel(1, 0) & 0xFFFFFFu, 0x000000u);

  item.kind = ImageKind::Cursor;  // a cursor's picture is copied as an icon's
  ASSERT_TRUE(CGlyphcrateView::CopyItemToClipboard(view.get(), item));
  EXPECT_EQ(Copied().size(), QSize(2, 1));
  item.kind = static_cast<ImageKind>(9);
  EXPECT_FALSE(CGlyphcrateView::CopyItemToClipboard(view.get(), item));
  item.kind = ImageKind::Bitmap;  // an icon handle is no bitmap
  EXPECT_FALSE(CGlyphcrateView::CopyItemToClipboard(view.get(), item));
}

TEST_F(Commands, FeedbackOpensTheFeedbackPageThroughTheShell) {
  const QUrl page(QString::fromUtf8(GLYPHCRATE_FEEDBACK_PAGE));
  ASSERT_TRUE(page.isValid());
  ASSERT_FALSE(page.isLocalFile());
  // Declared before the scope because the opener holds a reference to it.
  std::vector<QUrl> opened;
  // The desktop refuses: nothing is shown and the command still counts as done.
  ScopedShellOpener scope([&opened](const QUrl& url) {
    opened.push_back(url);
    return false;
  });
  EXPECT_TRUE(view->OnCmdMsg(cmd::ID_HELP_FEEDBACK));
  // Exactly one call: the refusal leads to no second attempt.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened.front(), page);
}

}  // namespace
}  // namespace glyph::test
