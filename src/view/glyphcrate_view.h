#pragma once
// The one view: the document's pictures as a flowing grid at their own sizes, on a grey
// background, in a scrollable area. It also owns the selection clicks, the status readouts,
// the display filter commands and copying to the clipboard.
#include <QAbstractScrollArea>
#include <QRect>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "document/display_filter.h"
#include "model/image_item_list.h"
#include "commands/command_target.h"
#include "view/picture_cache.h"
#include "view/status_sink.h"

class QPainter;

namespace glyph {

class CGlyphcrateDoc;

// Position, gap and bounds of one flow, all signed 32-bit as the layout defines them.
struct FlowPoint {
  int32_t x = 0;
  int32_t y = 0;
};
struct FlowBounds {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// Geometry and colours of the grid.
namespace grid {
inline constexpr FlowPoint kOrigin{8, 5};
inline constexpr FlowPoint kGap{10, 10};
inline constexpr int32_t kSectionSpace = 100;
inline constexpr int32_t kSeparatorOffset = 50;
inline constexpr int32_t kFrameDistance = 5;
inline constexpr int32_t kFramePenWidth = 2;
inline constexpr uint32_t kBackground = 0x808080;       // RGB (128, 128, 128)
inline constexpr uint32_t kSeparatorColour = 0x646464;  // RGB (100, 100, 100)
inline constexpr uint32_t kSelectionColour = 0xFF0000;  // RGB (255, 0, 0)
}  // namespace grid

// How far the keys and the wheel move the view. The scroll bar's own page and arrow clicks
// keep the framework's steps (a tenth of the scrollable size, and a tenth of that).
namespace scrolling {
// Arrow keys and one wheel notch: about three rows of 32-pixel icons.
inline constexpr int kLineStep = 3 * (32 + grid::kGap.y);
// Page Up and Page Down keep this much of the old page in view (less in a small window).
inline constexpr int kPageOverlap = 32 + grid::kGap.y;
// One notch of a wheel, in the units of QWheelEvent::angleDelta.
inline constexpr int kNotch = 120;
// The step of Page Up and Page Down for a client area this high.
int PageStep(int clientHeight);
}  // namespace scrolling

class CGlyphcrateView : public QAbstractScrollArea, public CommandMap<CGlyphcrateView> {
  Q_OBJECT

 public:
  CGlyphcrateView(CGlyphcrateDoc& document, StatusSink& status, QWidget* parent = nullptr);
  ~CGlyphcrateView() override;

  // Which lists are shown: a DisplayFilter value. Set only by the filter commands.
  int32_t displayFilter = static_cast<int32_t>(DisplayFilter::AllImages);

  CGlyphcrateDoc& GetDocument() const { return document_; }

  // --- Layout and painting --------------------------------------------------------------
  // The document changed: lay out again.
  void OnUpdate();
  // New scrollable size for the current filter and document, full repaint, back to (0, 0).
  void UpdateLayout();
  // Paints the grid in logical coordinates (the painter is already shifted by the scroll
  // position). Positions every shown item and records drawX/drawY; pictures outside
  // exposedLogical (when it is not null) are not drawn. Ends by refreshing the status text.
  void OnDraw(QPainter& dc, const QRect& exposedLogical = QRect());
  // Fills the client area (client coordinates) with the background.
  bool OnEraseBkgnd(QPainter& dc);
  // What a paint of the client area does: background, shift by the scroll position, OnDraw.
  // exposedClient in client coordinates; null for the whole client area.
  void PaintClient(QPainter& dc, const QRect& exposedClient = QRect());
  // One pass over list from position; draw records and draws the items on target.
  void FlowItems(QPainter* target, FlowPoint& position, FlowPoint gap, const FlowBounds& bounds,
                 ImageItemList& list, bool draw);
  // The item's cell: drawX, drawY, width by height.
  static QRect GetItemRect(const ImageItem& item);
  void DrawSeparator(QPainter& dc, int32_t xEnd, int32_t y);
  void DrawSelectionFrame(QPainter& dc, uint32_t rgb, const ImageItem& item);

  // The scrollable size set by the last layout.
  QSize GetTotalSize() const { return totalSize_; }
  QPoint GetScrollPosition() const;
  // Scrolls so that the logical point lies at the client area's top-left corner.
  void ScrollToPosition(QPoint logical);

  // --- Selection and status -------------------------------------------------------------
  // point in client coordinates. Selects the picture under it, or none.
  void OnLButtonDown(QPoint point);
  // point in client coordinates. Writes the colour shown there into the colour pane.
  void OnMouseMove(QPoint point);
  // The message pane: the selection's details, or what the filter shows.
  void UpdateStatusText();
  // The text UpdateStatusText writes.
  std::string StatusText() const;

  // --- Commands -------------------------------------------------------------------------
  void OnViewAllImages();
  void OnViewStandardIcons();
  void OnViewAllIcons();
  void OnViewAllBitmaps();
  void OnViewAllCursors();
  void OnUpdateViewAllImages(CmdUI& cmdUI);
  void OnUpdateViewStandardIcons(CmdUI& cmdUI);
  void OnUpdateViewAllIcons(CmdUI& cmdUI);
  void OnUpdateViewAllBitmaps(CmdUI& cmdUI);
  void OnUpdateViewAllCursors(CmdUI& cmdUI);
  void OnEditCopy();
  void OnUpdateEditCopy(CmdUI& cmdUI);
  void OnHelpFeedback();
  static std::span<const CommandEntry<CGlyphcrateView>> CommandTable();

  // Puts the item's picture on the clipboard: a bitmap as a copy, an icon as its colour
  // image. True when the clipboard took it.
  static bool CopyItemToClipboard(QWidget* owner, const ImageItem& item);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  // Page Up/Down, the arrows, Home and End move the view; none changes the selection.
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  // The wheel over a scroll bar moves as over the grid.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetFilter(DisplayFilter filter);
  void SetScrollSizes(QSize total);
  void UpdateScrollBars();
  void ScrollByWheel(const QWheelEvent& event);
  void Draw(QPainter& dc, const std::optional<QRect>& exposedLogical);
  void DrawItem(QPainter& dc, const ImageItem& item);
  // Sets the ready pictures' budget for the client size.
  void SizeCache();
  ImageItemList* ListOf(ImageListId id) const;

  CGlyphcrateDoc& document_;
  StatusSink& status_;
  QSize totalSize_;
  QSize pageSize_;
  QSize lineSize_;
  std::optional<QRect> exposed_;  // logical; none while drawing everything
  // Set by a layout, cleared by the next paint: a layout nobody has seen yet was made for
  // a window that had not got its size yet, and follows the client size until it is shown.
  bool layoutUnseen_ = false;
  PictureCache cache_;

 public:
  // For tests and benchmarks: the ready pictures the window keeps.
  const PictureCache& ReadyPictures() const { return cache_; }
};

}  // namespace glyph
