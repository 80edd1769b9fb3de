#pragma once
// A real document with real image handles, a view on it in an offscreen window, and
// recorders for what the view tells the status bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "document/document_ui.h"
#include "document/glyphcrate_doc.h"
#include "commands/command_target.h"
#include "document/message_wording.h"
#include "support/item_builders.h"
#include "support/silent_document_ui.h"
#include "view/glyphcrate_view.h"
#include "view/status_sink.h"

// Readable failure messages for points and sizes.
inline void PrintTo(const QPoint& p, std::ostream* os) { *os << "(" << p.x() << ", " << p.y() << ")"; }
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << " x " << s.height(); }

namespace glyph::test {

// The one QApplication of the test process, made on first use.
QApplication& TestApp();

// The shell's side of the document: no dialogs, and the view as the active view.
class ViewTestUi : public test::SilentDocumentUi {
 public:
  CGlyphcrateView* view = nullptr;
  std::string messageText;
  int updates = 0;

  void SetMessageText(const Message& message) override { messageText = WordingOf(message).text; }
  std::optional<DisplayFilter> ActiveViewFilter() const override {
    if (view == nullptr) return std::nullopt;
    return static_cast<DisplayFilter>(view->displayFilter);
  }
  void UpdateAllViews() override {
    ++updates;
    if (view != nullptr) view->OnUpdate();
  }
};

class RecordingStatus : public StatusSink {
 public:
  std::vector<std::string> messages;  // every text written into the message pane
  std::string colourPane = "RGB = (255 255 255)";
  void SetMessageText(const std::string& utf8) override { messages.push_back(utf8); }
  void SetPaneText(int pane, const std::string& utf8) override {
    if (pane == kColourPane) colourPane = utf8;
  }
  std::string last() const { return messages.empty() ? std::string() : messages.back(); }
};

// What the enabling handlers set.
struct RecordingCmdUI : CmdUI {
  std::optional<bool> enabled;
  std::optional<bool> radio;
  void Enable(bool on) override { enabled = on; }
  void SetCheck(int check) override { radio = check != 0; }
  void SetRadio(bool on) override { radio = on; }
};

// Solid colours as 0xRRGGBB.
inline constexpr uint32_t kGrey = 0x808080;
inline constexpr uint32_t kSeparator = 0x646464;
inline constexpr uint32_t kRed = 0xFF0000;


class ViewTest : public ::testing::Test {
 protected:
  ViewTest();
  ~ViewTest() override;

  // The view's client area is exactly this size: the scroll bars stay hidden (they still
  // scroll) unless bars is set.
  void SetClient(int width, int height, bool bars = false);
  // Appends an item that owns a new handle; the document releases it.
  ImageItem& AddIcon(int width, int height, uint32_t rgb, ImageItemList* list = nullptr);
  ImageItem& AddBitmap(int width, int height, uint32_t rgb);
  // The document changed: the view lays out.
  void Update() { view->OnUpdate(); }
  // What a paint of the whole client area shows.
  QImage Paint();
  static uint32_t Rgb(const QImage& image, int x, int y);

  size_t liveAtStart;
  ViewTestUi ui;
  std::unique_ptr<CGlyphcrateDoc> doc;
  RecordingStatus status;
  std::unique_ptr<CGlyphcrateView> view;
};

}  // namespace glyph::test
