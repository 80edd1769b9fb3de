// The four ways files reach the document: the Open dialog, the system module, the framework's
// open path (recent files, command line) and drops. Each fills fileBatch, then loads it.
#include <filesystem>
#include <optional>

#include "document/document_texts.h"
#include "document/glyphcrate_doc.h"
#include "document/path_text.h"
#include "document/wait_cursor.h"
#include "win32/files/file_error.h"
#include "win32/files/folders.h"
#include "win32/files/read_only_file.h"

namespace glyph {
namespace {

// The framework's own check before a document is opened: the file can be opened for reading,
// by the same rule as the picture readers (a regular file, not held unshared by a writer; a
// fifo is refused without waiting for its writer). Gives the reason when it cannot.
std::optional<std::string> WhyNotReadable(const std::string& path) {
  try {
    ReadOnlyFile file(path);
    return std::nullopt;
  } catch (const FileOpenError& error) {
    return error.reason();
  }
}

std::string FolderOf(std::string_view path) { return std::string(path.substr(0, FileNameOffset(path))); }

std::string NameOf(std::string_view path) { return std::string(path.substr(FileNameOffset(path))); }

}  // namespace

template <class Fn>
void CGlyphcrateDoc::RunLoad(Fn&& load) {
  try {
    load();
  } catch (const FileOpenError& error) {
    ReportOpenError(error.path(), error.reason());
  }
}

void CGlyphcrateDoc::ReportOpenError(const std::string& path, const std::string& reason) {
  ui_.ShowMessage(MessageRequest{msg::CannotOpenFile{path, reason}, MessageButtons::Ok, MessageIcon::Error});
}

void CGlyphcrateDoc::OnFileOpen() { OpenFilesWithDialog(std::nullopt); }

void CGlyphcrateDoc::OpenFilesWithDialog(const std::optional<std::string>& initialFolder) {
  const std::optional<OpenDialogResult> chosen = ui_.RunOpenFileDialog(text::kOpenFilter, initialFolder);
  if (!chosen) return;
  {
    WaitCursor busy(ui_);
    if (chosen->names.empty()) {
      fileBatch.folder = FolderOf(chosen->first);
      fileBatch.names = {NameOf(chosen->first)};
    } else {
      fileBatch.folder = chosen->first + '/';
      fileBatch.names = chosen->names;
    }
  }
  SetPathName(fileBatch.folder + fileBatch.names.front(), true);
  RunLoad([this] { LoadFileBatch(); });
}

void CGlyphcrateDoc::OnOpenShell32() {
  {
    WaitCursor busy(ui_);
    const std::string path = GetSystemDirectory() + '/' + text::kSystemModuleName;
    SetPathName(path, true);
    fileBatch.folder = FolderOf(path);
    fileBatch.names = {NameOf(path)};
  }
  RunLoad([this] { LoadFileBatch(); });
}

bool CGlyphcrateDoc::OnOpenDocument(const std::string& givenPath) {
  // A path named on a command line may be relative; the batch needs its folder.
  std::string path = givenPath;
  if (!path.empty() && path.front() != '/') {
    std::error_code ignored;
    path = std::filesystem::absolute(path, ignored).string();
  }
  if (const std::optional<std::string> why = WhyNotReadable(path)) {
    ReportOpenError(givenPath, *why);
    return false;
  }
  if (FileNameOffset(path) == 0) return false;
  fileBatch.folder = FolderOf(path);
  fileBatch.names = {NameOf(path)};
  try {
    LoadFileBatch();
  } catch (const FileOpenError& error) {
    ReportOpenError(error.path(), error.reason());
    return false;
  }
  return true;
}

void CGlyphcrateDoc::LoadDroppedFiles(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  fileBatch.names.clear();
  fileBatch.folder = FolderOf(paths.front());
  bool oneFolder = true;
  std::vector<std::string> files;
  for (const std::string& path : paths) {
    if (IsFolderOrUnreadable(path)) continue;
    files.push_back(path);
    if (FolderOf(path) != fileBatch.folder) oneFolder = false;
  }
  // Names are resolved against the first item's folder. Files from several folders would be
  // looked for in the wrong place, so then each keeps its full path and the folder is empty.
  if (!oneFolder) fileBatch.folder.clear();
  for (const std::string& path : files) {
    fileBatch.names.push_back(oneFolder ? NameOf(path) : path);
  }
  RunLoad([this] { LoadFileBatch(); });
}

}  // namespace glyph
