/*
 * Turns the dialog's texts into stored values in a fixed order: prefix check, folder text
 * normalized, folder found or created, fields assigned. Each refusal shows one error through the
 * sink and returns before the first assignment, so the last accepted values survive it.
 */
#include "document/save_images_dlg.h"

#include <cerrno>
#include <utility>

#include "document/document_ui.h"
#include "win32/files/folders.h"

namespace glyph {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

void ShowError(MessageSink& sink, Message message) {
  sink.ShowMessage(MessageRequest{std::move(message), MessageButtons::Ok, MessageIcon::Error});
}

}  // namespace

std::string CSaveImagesDlg::NormalizeFolderText(std::string_view folderText) {
  std::string text(Trimmed(folderText));
  // Blank input becomes "/", the root, and not an empty path; " /a " becomes "/a/", and "/a/" gets
  // no second slash.
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

// Not trimmed: a folder "/a " gives "/a /", and its final slash keeps that blank from being
// trimmed on OK.
std::string CSaveImagesDlg::BrowsedFolderText(std::string_view chosenPath) {
  return chosenPath.ends_with('/') ? std::string(chosenPath) : std::string(chosenPath) + '/';
}

// The qualifier is needed: a plain FolderExists would find this member and recurse without end.
bool CSaveImagesDlg::FolderExists(std::string_view path) { return glyph::FolderExists(path); }

bool CSaveImagesDlg::ValidateAndAccept(std::string_view folderText, std::string_view prefixText,
                                       bool createChecked, MessageSink& sink) {
  // Passing the stored format back in means that acceptance leaves it as it was.
  return ValidateAndAccept(folderText, prefixText, createChecked, format, sink);
}

bool CSaveImagesDlg::ValidateAndAccept(std::string_view folderText, std::string_view prefixText,
                                       bool createChecked, OutputFormat chosenFormat, MessageSink& sink) {
  // Checked first, so that a refused prefix creates no folder either.
  if (!PrefixAllowed(prefixText)) {
    ShowError(sink, msg::PrefixHasSlash{std::string(prefixText)});
    return false;
  }
  const std::string text = NormalizeFolderText(folderText);
  if (!FolderExists(text)) {
    if (!createChecked) {
      // The normalized text is never empty, so "no name" shows as slashes alone; that case reports
      // ENOENT without asking FolderProblem.
      const bool emptyName = text.find_first_not_of('/') == std::string::npos;
      ShowError(sink, msg::FolderMissing{text, emptyName ? ENOENT : FolderProblem(text), emptyName});
      return false;
    }
    // Only the last level is made: a missing parent fails like any other refusal.
    errno = 0;
    // errno was cleared just before, so the reported number cannot be a leftover from an earlier
    // call.
    if (!CreateDirectory(text)) {
      ShowError(sink, msg::CreateFolderFailed{text, errno});
      return false;
    }
  }
  createIfMissing = createChecked;
  // When the command offers no format, the earlier choice survives this OK.
  if (offersFormat) format = chosenFormat;
  prefix = std::string(prefixText);
  folder = text;
  return true;
}

}  // namespace glyph
