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
  std::cerr << "glyphcrate-cli: " << Shown(message) << '\n';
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
  const std::string text = InEnglish(request.message);
  if (request.icon == MessageIcon::Error) {
    Fail(text);
  } else {
    std::cerr << "glyphcrate-cli: " << Shown(text) << '\n';
  }
  return MessageAnswer::Ok;
}

std::optional<OpenDialogResult> TerminalUi::RunOpenFileDialog(
    const std::string& /*filter*/, const std::optional<std::string>& /*initialFolder*/) {
  return std::nullopt;
}

std::optional<std::string> TerminalUi::RunSaveFileDialog(const std::string& /*filter*/,
                                                         const std::string& /*defaultExtension*/) {
  return output_;
}

bool TerminalUi::RunSaveImagesDialog(CSaveImagesDlg& dialog) {
  // A refused folder is reported by the dialog's own message, which marks the run failed.
  dialog.names = names_;
  return dialog.ValidateAndAccept(folder_, prefix_, create_, format_, *this);
}

void TerminalUi::SetMessageText(const Message& message) {
  std::cerr << "glyphcrate-cli: " << InEnglish(message) << '\n';
}

void TerminalUi::FileLoaded(const std::string& path, bool result, int32_t added,
                            const std::string& reason) {
  // The reader's reason, when it gave one, after the message.
  const std::string because = reason.empty() ? "" : ": " + reason;
  if (!result) {
    Fail(path + ": not a module that can be loaded" + because);
  } else if (added == 0) {
    if (KindOfPath(path) == FileKind::Module) {
      std::cerr << "glyphcrate-cli: " << Shown(path) << ": no icons or bitmaps\n";
    } else {
      Fail(path + ": no picture could be read" + because);
    }
  }
}

bool TerminalUi::GoOnAfterOpenError(const std::string& path, const std::string& reason) {
  Fail(path + ": " + reason);
  return true;
}

void TerminalUi::FileReadInstead(const std::string& path, const std::string& actual) {
  std::cerr << "glyphcrate-cli: " << Shown(path) << ": no icons or bitmaps; read " << actual << " instead\n";
}

void TerminalUi::FileWritten(const std::string& path, const WriteResult& result) {
  if (!result.ok) Fail("cannot write " + path + ": " + result.reason);
}

}  // namespace glyph::cli
