#pragma once
// A DocumentUi that asks nobody and shows nothing: questions are answered No, dialogs are
// cancelled, everything else is ignored. Tests and benchmarks derive from it and override
// only what they watch or script.
#include <optional>
#include <string>

#include "document/document_ui.h"

namespace glyph::test {

class SilentDocumentUi : public DocumentUi {
 public:
  // What ActiveViewFilter reports; nullopt stands for "no active view".
  std::optional<DisplayFilter> filter = DisplayFilter::AllImages;

  MessageAnswer ShowMessage(const MessageRequest&) override { return MessageAnswer::No; }
  std::optional<OpenDialogResult> RunOpenFileDialog(const std::string&,
                                                    const std::optional<std::string>&) override {
    return std::nullopt;
  }
  std::optional<SaveDialogResult> RunSaveFileDialog(const std::string&, const std::string&,
                                                    const SaveNameCompletion&) override {
    return std::nullopt;
  }
  bool RunSaveImagesDialog(CSaveImagesDlg&) override { return false; }
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
  void SetMessageText(const Message&) override {}
  void AddToRecentFileList(const std::string&) override {}
  void SetPathName(const std::string&) override {}
  std::optional<DisplayFilter> ActiveViewFilter() const override { return filter; }
  void UpdateAllViews() override {}
};

}  // namespace glyph::test
