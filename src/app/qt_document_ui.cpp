#include "app/qt_document_ui.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <utility>

#include "app/document_ui_mapping.h"
#include "app/icon_set_line.h"
#include "app/main_frame.h"
#include "app/save_images_window.h"
#include "document/path_text.h"
#include "framework/file_dialogs.h"
#include "framework/win_app.h"
#include "view/glyphcrate_view.h"

namespace glyph {
namespace {

// How long the first show of a load waits for its paint before the load goes on anyway (a
// window that is minimised, or a compositor that is slow to map it).
constexpr int kFirstPaintWaitMs = 500;

// Ends a local event loop once the widget it watches has been painted, the pixels are on
// the screen and what was queued meanwhile has run.
class PaintedQuit : public QObject {
 public:
  explicit PaintedQuit(QEventLoop& loop) : loop_(loop) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted_) {
      painted_ = true;
      QTimer::singleShot(0, &loop_, &QEventLoop::quit);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QEventLoop& loop_;
  bool painted_ = false;
};

}  // namespace

MessageAnswer QtDocumentUi::ShowMessage(const MessageRequest& request) {
  return ShowDocumentMessage(frame_, request);
}

std::optional<OpenDialogResult> QtDocumentUi::RunOpenFileDialog(
    const std::string& filter, const std::optional<std::string>& initialFolder) {
  std::optional<fw::ChosenFiles> chosen = glyph::RunOpenFileDialog(frame_, DocumentText(filter.c_str()),
                                                                   initialFolder);
  if (!chosen) return std::nullopt;
  return FromChosenFiles(std::move(*chosen));
}

std::optional<SaveDialogResult> QtDocumentUi::RunSaveFileDialog(const std::string& filter,
                                                                const std::string& defaultExtension,
                                                                const SaveNameCompletion& completeName) {
  std::optional<fw::SavedFile> saved = glyph::RunSaveFileDialog(frame_, DocumentText(filter.c_str()),
                                                                defaultExtension, completeName);
  if (!saved) return std::nullopt;
  return SaveDialogResult{std::move(saved->path), saved->type};
}

std::optional<IconListSaveResult> QtDocumentUi::RunIconListSaveDialog(
    const std::string& filter, const std::string& defaultExtension, const SaveNameCompletion& completeName) {
  SaveDialogLine line = IconSetLine();
  std::optional<fw::SavedFile> saved = glyph::RunSaveFileDialog(frame_, DocumentText(filter.c_str()),
                                                                defaultExtension, completeName, &line);
  if (!saved) return std::nullopt;
  return IconListSaveResult{SaveDialogResult{std::move(saved->path), saved->type}, IconSetSidesOf(line.text)};
}

bool QtDocumentUi::RunSaveImagesDialog(CSaveImagesDlg& dialog) {
  SaveImagesWindow window(dialog, frame_);
  return window.exec() == QDialog::Accepted;
}

void QtDocumentUi::BeginWaitCursor() {
  if (waitDepth_++ == 0) waitShown_ = frame_ == nullptr || frame_->isVisible();
  if (waitShown_) busy_.Begin();
}

void QtDocumentUi::EndWaitCursor() {
  if (waitDepth_ == 0) return;
  if (waitShown_) busy_.End();
  if (--waitDepth_ == 0) waitShown_ = false;
}

void QtDocumentUi::SetMessageText(const Message& message) {
  if (frame_ != nullptr) frame_->SetMessageText(WindowWordingOf(message).text);
}

void QtDocumentUi::AddToRecentFileList(const std::string& path) { app_.AddToRecentFileList(path); }

void QtDocumentUi::SetPathName(const std::string& path) {
  if (frame_ != nullptr) frame_->SetDocumentTitle(path.substr(FileNameOffset(path)));
}

std::optional<DisplayFilter> QtDocumentUi::ActiveViewFilter() const {
  const CGlyphcrateView* view = frame_ != nullptr ? frame_->GetActiveView() : nullptr;
  if (view == nullptr) return std::nullopt;
  return static_cast<DisplayFilter>(view->displayFilter);
}

void QtDocumentUi::ShowLoadSoFar() {
  // Only the first show of the window: a window on the screen keeps showing what it had
  // until its load is over.
  if (frame_ == nullptr || frame_->isVisible()) return;
  CGlyphcrateView* view = frame_->GetActiveView();
  if (view == nullptr) return;
  view->OnUpdate();
  frame_->ActivateFrame();
  // The window is put on the screen and painted by the event loop; the user's input (and
  // the window manager's close) waits until the load is over and the loop runs again.
  QEventLoop loop;
  PaintedQuit painted(loop);
  view->viewport()->installEventFilter(&painted);
  QTimer::singleShot(kFirstPaintWaitMs, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  view->viewport()->removeEventFilter(&painted);
  // The rest of the load shows the busy cursor, as a load into a shown window does.
  if (waitDepth_ > 0 && !waitShown_) {
    for (int depth = 0; depth < waitDepth_; ++depth) busy_.Begin();
    waitShown_ = true;
  }
}

void QtDocumentUi::UpdateAllViews() {
  if (CGlyphcrateView* view = frame_ != nullptr ? frame_->GetActiveView() : nullptr) view->OnUpdate();
}

}  // namespace glyph
