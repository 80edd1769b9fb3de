#include "commands.h"
#include "document/path_text.h"
#include "win32/files/file_error.h"

namespace glyph::cli {

void LoadFiles(CGlyphcrateDoc& doc, TerminalUi& ui, const Options& options) {
  for (const std::string& path : options.files) {
    const size_t nameAt = FileNameOffset(path);
    doc.fileBatch.folder = path.substr(0, nameAt);
    doc.fileBatch.names = {path.substr(nameAt)};
    try {
      doc.LoadFileBatch();
    } catch (const FileOpenError& error) {
      ui.Fail(error.what());
    }
  }
}

}  // namespace glyph::cli
