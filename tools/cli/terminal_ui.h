#pragma once
// The document's UI on a terminal: nothing is ever asked interactively. Questions are
// answered No, messages go to standard error, the batch save dialog takes its values from
// the command line, and every load or write that fails is remembered for the exit status.
// On a terminal, a long run shows its progress on one line of standard error.
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/batch_file_names.h"
#include "document/document_ui.h"
#include "progress_line.h"
#include "writers/output_format.h"

namespace glyph::cli {

class TerminalUi : public DocumentUi {
 public:
  explicit TerminalUi(DisplayFilter filter) : filter_(filter) {}
  // The filter the commands see from now on.
  void SetFilter(DisplayFilter filter) { filter_ = filter; }

  // What the batch save dialog is filled with; OK is pressed once with these.
  void SetBatchFolder(std::string folder, std::string prefix, bool create);
  // The format the batch dialog chooses (its "保存为 PNG 图像" box in the window).
  void SetBatchFormat(OutputFormat format) { format_ = format; }
  // What the save-file dialog answers.
  void SetOutputPath(std::string path) { output_ = std::move(path); }
  // How the batch commands name their files.
  void SetBatchNames(BatchNames names) { names_ = names; }
  // Errors and warnings only: notes and status lines are dropped, and no progress is shown.
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  // Shows the progress line, on a terminal, for a run that reads files files.
  void ShowProgress(size_t files) {
    if (!quiet_) progress_.TurnOn(files);
  }
  // Removes the progress line for good, before the run's own output or its end.
  void EndProgress() { progress_.Finish(); }
  // A file whose reading ended the batch it was in (it could not be opened).
  void FileNotRead() { progress_.FileRead(); }
  // Marks the run as failed and names the reason on standard error.
  void Fail(const std::string& message);
  // Messages name path as shown instead (standard input's copy as "-").
  void ShowPathAs(std::string path, std::string shown) {
    aliases_.emplace_back(std::move(path), std::move(shown));
  }
  bool failed() const { return failed_; }

  MessageAnswer ShowMessage(const MessageRequest& request) override;
  std::optional<OpenDialogResult> RunOpenFileDialog(const std::string& filter,
                                                    const std::optional<std::string>& initialFolder) override;
  std::optional<SaveDialogResult> RunSaveFileDialog(const std::string& filter,
                                                    const std::string& defaultExtension,
                                                    const SaveNameCompletion& completeName) override;
  bool RunSaveImagesDialog(CSaveImagesDlg& dialog) override;
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
  void SetMessageText(const Message& message) override;
  void AddToRecentFileList(const std::string& /*path*/) override {}
  void SetPathName(const std::string& /*path*/) override {}
  std::optional<DisplayFilter> ActiveViewFilter() const override { return filter_; }
  void UpdateAllViews() override {}
  void FileLoaded(const std::string& path, bool result, int32_t added, const std::string& reason) override;
  // Reported as failed; the command's other files still load.
  bool GoOnAfterOpenError(const std::string& path, const std::string& reason) override;
  void FileReadInstead(const std::string& path, const std::string& actual) override;
  void FileWritten(const std::string& path, const WriteResult& result) override;

 private:
  DisplayFilter filter_;
  std::string folder_;
  std::string prefix_;
  bool create_ = false;
  OutputFormat format_ = kDefaultOutputFormat;
  BatchNames names_ = BatchNames::Numbers;
  std::optional<std::string> output_;
  bool failed_ = false;
  std::vector<std::pair<std::string, std::string>> aliases_;
  bool quiet_ = false;
  ProgressLine progress_{std::cerr};

  std::string Shown(std::string text) const;
  // One line on standard error, after the progress line has stepped aside.
  void Say(const std::string& text);
  // The same, unless the run is quiet.
  void Note(const std::string& text) {
    if (!quiet_) Say(text);
  }
};

}  // namespace glyph::cli
