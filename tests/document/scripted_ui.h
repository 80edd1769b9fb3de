#pragma once
// A DocumentUi with scripted answers that records what the document asked and told, for
// headless tests of the document's commands.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/document_ui.h"
#include "document/message_wording.h"
#include "document/save_images_dlg.h"

namespace glyph::test {

// One press of OK in the batch save dialog, with what the user typed.
struct BatchDialogEntry {
  std::string folder;
  std::string prefix;
  bool create = true;
  OutputFormat format = kDefaultOutputFormat;  // the window's "保存为 PNG 图像" box chooses PNG
};

// A message as the document asked for it, with the words the window shows for it.
struct ShownMessage : MessageRequest {
  explicit ShownMessage(const MessageRequest& request);
  std::string text;
  std::string detail;
  std::optional<std::string> caption;
};

class ScriptedUi : public DocumentUi {
 public:
  // --- Script ------------------------------------------------------------------------
  std::optional<DisplayFilter> filter = DisplayFilter::AllImages;
  std::deque<MessageAnswer> answers;  // for Yes/No boxes; No when empty
  std::optional<OpenDialogResult> openResult;
  std::optional<std::string> savePath;  // typed into the save dialog
  size_t saveType = 0;                  // the file type chosen there, by its index
  // Set: the one-file save's dialog offers the line for icon-set sides and the user leaves
  // these in it (empty: the line left empty); a required line left empty cancels.
  std::optional<std::vector<uint32_t>> iconSetSides;
  // Pressed in order until one is accepted; when none is, the dialog is cancelled.
  std::vector<BatchDialogEntry> batchDialog;

  // --- Record ------------------------------------------------------------------------
  std::vector<ShownMessage> messages;
  std::vector<std::string> events;       // "ask", "begin", "end", "update", "loaded <path>", ...
  std::vector<std::string> recentFiles;  // head first
  std::string pathName;
  std::string statusText;  // in the window's words
  std::optional<Message> statusMessage;
  std::string openFilter;
  std::optional<std::string> openInitialFolder;
  std::string saveFilter;
  std::string saveDefaultExtension;
  std::optional<std::string> saveCompleted;        // savePath as the dialog completed it
  std::vector<BatchDialogEntry> batchDialogShown;  // the values each opening showed
  std::vector<bool> batchFormatOffered;            // whether each opening offered the format
  std::vector<std::string> written;
  int waitDepth = 0;
  int updates = 0;

  MessageAnswer ShowMessage(const MessageRequest& request) override;
  std::optional<OpenDialogResult> RunOpenFileDialog(const std::string& filterText,
                                                    const std::optional<std::string>& initialFolder) override;
  std::optional<SaveDialogResult> RunSaveFileDialog(const std::string& filterText,
                                                    const std::string& defaultExtension,
                                                    const SaveNameCompletion& completeName) override;
  bool OffersIconSets() const override { return iconSetSides.has_value(); }
  std::optional<IconListSaveResult> RunIconListSaveDialog(const std::string& filterText,
                                                          const std::string& defaultExtension,
                                                          const SaveNameCompletion& completeName) override;
  bool RunSaveImagesDialog(CSaveImagesDlg& dialog) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  void SetMessageText(const Message& message) override {
    statusMessage = message;
    statusText = WordingOf(message).text;
  }
  void AddToRecentFileList(const std::string& path) override;
  void SetPathName(const std::string& path) override { pathName = path; }
  std::optional<DisplayFilter> ActiveViewFilter() const override { return filter; }
  void UpdateAllViews() override;
  // Records "so far" and runs onLoadSoFar, when set.
  void ShowLoadSoFar() override {
    events.push_back("so far");
    if (onLoadSoFar) onLoadSoFar();
  }
  std::function<void()> onLoadSoFar;
  void FileLoaded(const std::string& path, bool result, int32_t added, const std::string& reason) override;
  std::vector<std::string> loadReasons;  // the reason given with each FileLoaded
  void FileReadInstead(const std::string& path, const std::string& actual) override {
    events.push_back("read " + actual + " for " + path);
  }
  void FileWritten(const std::string& path, const WriteResult& result) override;
};

}  // namespace glyph::test
