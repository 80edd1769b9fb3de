#pragma once
// The one way the document reaches the user and the window around it. The window layer
// implements it with Qt, the command-line tool for a terminal, tests with scripted answers,
// so that every command of the document runs headless.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/message_request.h"
#include "commands/open_dialog_result.h"
#include "document/display_filter.h"
#include "writers/write_result.h"

namespace glyph {

class CSaveImagesDlg;

// Where a modal message box goes. The batch save dialog takes one of these so that its
// window can own its own messages.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual MessageAnswer ShowMessage(const MessageRequest& request) = 0;
};

// What the save dialog hands back: the full path (as completed, see SaveNameCompletion) and
// which file type was chosen, as the index of its pair in the filter.
struct SaveDialogResult {
  std::string path;
  size_t type = 0;
};

// The full path that a name typed under the file type of that index stands for, so that the
// dialog asks about replacing the file that will be written, not the one typed.
using SaveNameCompletion = std::function<std::string(const std::string& typedPath, size_t type)>;

// What the dialog of the save of all icons into one file hands back: the file, and the sides
// of the icon sets to make from every picture shown (empty: the icons are saved as they are).
struct IconListSaveResult {
  SaveDialogResult file;
  std::vector<uint32_t> iconSetSides;
};

class DocumentUi : public MessageSink {
 public:
  // filter: "description|pattern|...||". Multi-select. nullopt when not confirmed.
  virtual std::optional<OpenDialogResult> RunOpenFileDialog(
      const std::string& filter, const std::optional<std::string>& initialFolder) = 0;
  // filter as above, one pattern per type; the first type is chosen when the dialog opens.
  // defaultExtension without the point, added to a name typed without one under the first
  // type; completeName, when given, completes every name before the dialog asks whether an
  // existing file is to be replaced. nullopt when not confirmed.
  virtual std::optional<SaveDialogResult> RunSaveFileDialog(const std::string& filter,
                                                            const std::string& defaultExtension,
                                                            const SaveNameCompletion& completeName) = 0;
  // Whether RunIconListSaveDialog offers a line for the sides of icon sets.
  virtual bool OffersIconSets() const { return false; }
  // The save dialog of the save of all icons into one file, with the line for the sides
  // where OffersIconSets. Without the line, the plain save dialog.
  virtual std::optional<IconListSaveResult> RunIconListSaveDialog(const std::string& filter,
                                                                  const std::string& defaultExtension,
                                                                  const SaveNameCompletion& completeName) {
    std::optional<SaveDialogResult> file = RunSaveFileDialog(filter, defaultExtension, completeName);
    if (!file) return std::nullopt;
    return IconListSaveResult{std::move(*file), {}};
  }
  // Shows dialog's prefix, folder and createIfMissing; its OK button must go through
  // dialog.ValidateAndAccept, which stores the values. True when the dialog ended with OK.
  virtual bool RunSaveImagesDialog(CSaveImagesDlg& dialog) = 0;

  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;
  // The main frame's status-bar message line.
  virtual void SetMessageText(const Message& message) = 0;
  virtual void AddToRecentFileList(const std::string& path) = 0;
  // The document's path name changed: the caption shows the file's name as its title.
  virtual void SetPathName(const std::string& path) = 0;
  // The active view's displayFilter; nullopt when there is no main window or no active view.
  virtual std::optional<DisplayFilter> ActiveViewFilter() const = 0;
  // Every view lays its grid out again and repaints.
  virtual void UpdateAllViews() = 0;
  // A load has put its first pictures in the lists and is about to decode the rest: a
  // window that is not on the screen yet may show what there is (the window program does,
  // for the file named at start-up). Only events other than the user's may be handled here.
  virtual void ShowLoadSoFar() {}

  // Hooks for callers that must learn of outcomes the document itself ignores.
  // After each LoadFile of a batch: its result, how many items it appended and, when it
  // failed or appended nothing, the reader's reason (empty when there is none).
  virtual void FileLoaded(const std::string& /*path*/, bool /*result*/, int32_t /*added*/,
                          const std::string& /*reason*/) {}
  // A picture file of a batch could not be opened (path, the system's reason). True: the
  // error is reported here and the batch goes on with the next file; false (the window's
  // way): the batch ends with the FileOpenError.
  virtual bool GoOnAfterOpenError(const std::string& /*path*/, const std::string& /*reason*/) {
    return false;
  }
  // A module without pictures was read from the file actual in its place (a system module's
  // SystemResources/NAME.mun); called before FileLoaded.
  virtual void FileReadInstead(const std::string& /*path*/, const std::string& /*actual*/) {}
  // After each write of a save command, with the writer's result and, on failure, its reason.
  virtual void FileWritten(const std::string& /*path*/, const WriteResult& /*result*/) {}
};

}  // namespace glyph
