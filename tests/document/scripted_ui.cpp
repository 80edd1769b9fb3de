/*
 * Stands in for the window in tests: what the document asks is answered at once from fields the
 * test filled in, and noted in other fields for it to check. Several calls also add a line to the
 * shared events list, so a test can compare their order across kinds, such as a question and the
 * start of the wait cursor. Scripted Yes/No answers are used up as they are given, while the file
 * and batch dialog entries stay until the test changes them.
 */
#include "document/scripted_ui.h"

#include <utility>

namespace glyph::test {

ShownMessage::ShownMessage(const MessageRequest& request) : MessageRequest(request) {
  MessageWording wording = WordingOf(request.message);
  text = std::move(wording.text);
  detail = std::move(wording.detail);
  caption = std::move(wording.caption);
}

MessageAnswer ScriptedUi::ShowMessage(const MessageRequest& request) {
  messages.emplace_back(request);
  // Boxes with other buttons take nothing from answers, so the queue stays matched to the
  // questions alone.
  if (request.buttons != MessageButtons::YesNo) {
    events.push_back("message");
    return MessageAnswer::Ok;
  }
  events.push_back("ask");
  if (answers.empty()) return MessageAnswer::No;
  const MessageAnswer answer = answers.front();
  answers.pop_front();
  return answer;
}

std::optional<OpenDialogResult> ScriptedUi::RunOpenFileDialog(
    const std::string& filterText, const std::optional<std::string>& initialFolder) {
  openFilter = filterText;
  openInitialFolder = initialFolder;
  return openResult;
}

std::optional<SaveDialogResult> ScriptedUi::RunSaveFileDialog(const std::string& filterText,
                                                              const std::string& defaultExtension,
                                                              const SaveNameCompletion& completeName) {
  saveFilter = filterText;
  saveDefaultExtension = defaultExtension;
  // Cleared before the cancel check, so a cancelled dialog does not show the name completed by an
  // earlier one.
  saveCompleted.reset();
  if (!savePath) return std::nullopt;
  // As the window's dialog does before it asks about replacing a file.
  if (completeName) saveCompleted = completeName(*savePath, saveType);
  return SaveDialogResult{saveCompleted.value_or(*savePath), saveType};
}

std::optional<IconListSaveResult> ScriptedUi::RunIconListSaveDialog(const std::string& filterText,
                                                                    const std::string& defaultExtension,
                                                                    const SaveNameCompletion& completeName) {
  std::optional<SaveDialogResult> file = RunSaveFileDialog(filterText, defaultExtension, completeName);
  const std::vector<uint32_t> sides = iconSetSides.value_or(std::vector<uint32_t>{});
  if (!file) return std::nullopt;
  return IconListSaveResult{std::move(*file), sides};
}

bool ScriptedUi::RunSaveImagesDialog(CSaveImagesDlg& dialog) {
  // Copied before an entry is tried, because an accepted entry overwrites these fields.
  batchDialogShown.push_back({dialog.folder, dialog.prefix, dialog.createIfMissing, dialog.format});
  batchFormatOffered.push_back(dialog.offersFormat);
  for (const BatchDialogEntry& entry : batchDialog) {
    // Passing this object as the ui puts the message of a refused entry into messages before the
    // next entry is tried.
    if (dialog.ValidateAndAccept(entry.folder, entry.prefix, entry.create, entry.format, *this)) return true;
  }
  return false;
}

void ScriptedUi::BeginWaitCursor() {
  ++waitDepth;
  events.push_back("begin");
}

void ScriptedUi::EndWaitCursor() {
  --waitDepth;
  events.push_back("end");
}

void ScriptedUi::AddToRecentFileList(const std::string& path) {
  // The list is not searched first, so a path added twice appears twice.
  recentFiles.insert(recentFiles.begin(), path);
}

void ScriptedUi::UpdateAllViews() {
  ++updates;
  events.push_back("update");
}

void ScriptedUi::FileLoaded(const std::string& path, bool result, int32_t added, const std::string& reason) {
  loadReasons.push_back(reason);
  events.push_back("loaded " + path + (result ? " ok " : " failed ") + std::to_string(added));
}

void ScriptedUi::FileWritten(const std::string& path, const WriteResult& result) {
  // Failed writes are listed here too; only they add an event.
  written.push_back(path);
  if (!result.ok) events.push_back("write failed " + path + ": " + result.reason);
}

}  // namespace glyph::test
