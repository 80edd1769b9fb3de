#pragma once
// The document's way to the user, on Qt: message boxes over the main frame, the file
// dialogs, the batch save dialog, the busy cursor, the status line, the recent files, the
// caption, and the active view.
#include "document/document_ui.h"
#include "framework/busy_cursor.h"

namespace glyph {

class CMainFrame;
class CWinApp;

class QtDocumentUi : public DocumentUi {
 public:
  explicit QtDocumentUi(CWinApp& app) : app_(app) {}
  // The frame whose view is the active view; null while there is none.
  void Attach(CMainFrame* frame) { frame_ = frame; }

  MessageAnswer ShowMessage(const MessageRequest& request) override;
  std::optional<OpenDialogResult> RunOpenFileDialog(const std::string& filter,
                                                    const std::optional<std::string>& initialFolder) override;
  std::optional<SaveDialogResult> RunSaveFileDialog(const std::string& filter,
                                                    const std::string& defaultExtension,
                                                    const SaveNameCompletion& completeName) override;
  bool OffersIconSets() const override { return true; }
  std::optional<IconListSaveResult> RunIconListSaveDialog(const std::string& filter,
                                                          const std::string& defaultExtension,
                                                          const SaveNameCompletion& completeName) override;
  bool RunSaveImagesDialog(CSaveImagesDlg& dialog) override;
  // The busy cursor shows over the program's windows only, so while the main frame is not
  // on the screen yet (a file named at start-up loads before it is shown) none is set:
  // making one costs the first paint a few milliseconds for nothing anyone sees.
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  void SetMessageText(const Message& message) override;
  void AddToRecentFileList(const std::string& path) override;
  void SetPathName(const std::string& path) override;
  std::optional<DisplayFilter> ActiveViewFilter() const override;
  void UpdateAllViews() override;
  // The file named at start-up: its first pictures are laid out and the main frame is shown
  // and painted before the rest is decoded.
  void ShowLoadSoFar() override;

 private:
  CWinApp& app_;
  CMainFrame* frame_ = nullptr;
  BusyCursor busy_;
  int waitDepth_ = 0;
  bool waitShown_ = false;  // whether the outermost wait set the cursor
};

}  // namespace glyph
