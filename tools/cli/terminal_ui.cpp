#include "terminal_ui.h"

#include <iostream>

#include "document/file_kind.h"
#include "document/save_images_dlg.h"
#include "cli/english_messages.h"

namespace glyph::cli {

void TerminalUi::SetBatchFolder(std::string folder, std::string prefix, bool create) {
  folder_ = std::move(folder);
  prefix_ = std::move(prefix);
  create_ = create;
}

void TerminalUi::Fail(const std::string& message) {
  failed_ = true;
  Say(message);
}

void TerminalUi::Say(const std::string& text) {
  progress_.StepAside();
  std::cerr << "glyphcrate-cli: " << Shown(text) << '\n';
}

std::string TerminalUi::Shown(std::string text) const {
  for (const auto& [path, shown] : aliases_) {
    for (size_t at = text.find(path); at != std::string::npos; at = text.find(path, at + shown.size())) {
      text.replace(at, path.size(), shown);
    }
  }
  return text;
}

MessageAnswer TerminalUi::ShowMessage(const MessageRequest& request) {
  // The only questions are whether to clear what is loaded (nothing is loaded before the
  // command's one batch, and files are only ever added, so the answer is No) and the
  // conversion warning of a single icon, which no command reaches.
  if (request.buttons == MessageButtons::YesNo) return MessageAnswer::No;
  // Each file that gave nothing was named as it was loaded; only what else the load left
  // out remains to be said.
  if (const auto* nothing = std::get_if<msg::NothingLoaded>(&request.message)) {
    if (!nothing->leftOut.empty())
      std::cerr << "glyphcrate-cli: " << Shown(InEnglish(nothing->leftOut)) << '\n';
    return MessageAnswer::Ok;
  }
  const std::string text = InEnglish(request.message);
  if (request.icon == MessageIcon::Error) {
    Fail(text);
  } else if (request.icon == MessageIcon::Warning) {
    Say(text);  // pictures left out: quiet runs are told too
  } else {
    Note(text);
  }
  return MessageAnswer::Ok;
}

std::optional<OpenDialogResult> TerminalUi::RunOpenFileDialog(
    const std::string& /*filter*/, const std::optional<std::string>& /*initialFolder*/) {
  return std::nullopt;
}

std::optional<SaveDialogResult> TerminalUi::RunSaveFileDialog(const std::string& /*filter*/,
                                                              const std::string& /*defaultExtension*/,
                                                              const SaveNameCompletion& /*completeName*/) {
  // --output as given: nothing asks before replacing, and the command completes the name.
  if (!output_) return std::nullopt;
  return SaveDialogResult{*output_, 0};
}

bool TerminalUi::RunSaveImagesDialog(CSaveImagesDlg& dialog) {
  // A refused folder is reported by the dialog's own message, which marks the run failed.
  dialog.names = names_;
  return dialog.ValidateAndAccept(folder_, prefix_, create_, format_, *this);
}

void TerminalUi::SetMessageText(const Message& message) { Note(InEnglish(message)); }

void TerminalUi::FileLoaded(const std::string& path, bool result, int32_t added, const std::string& reason) {
  // The reader's reason, when it gave one, after the message.
  progress_.FileRead();
  const std::string because = reason.empty() ? "" : ": " + reason;
  if (!result) {
    Fail(path + ": not a module that can be loaded" + because);
  } else if (added == 0) {
    if (KindOfFile(path) == FileKind::Module) {
      Note(path + ": no icons or bitmaps");
    } else {
      Fail(path + ": no picture could be read" + because);
    }
  }
}

bool TerminalUi::GoOnAfterOpenError(const std::string& path, const std::string& reason) {
  Fail(path + ": " + reason);
  FileNotRead();  // the progress line counts it among the files read
  return true;
}

void TerminalUi::FileReadInstead(const std::string& path, const std::string& actual) {
  Note(path + ": no icons or bitmaps; read " + actual + " instead");
}

void TerminalUi::FileWritten(const std::string& path, const WriteResult& result) {
  progress_.FileWritten();
  if (!result.ok) Fail("cannot write " + path + ": " + result.reason);
}

}  // namespace glyph::cli
