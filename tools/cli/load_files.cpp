#include "commands.h"
#include "document/path_text.h"
#include "standard_input.h"
#include "win32/files/file_error.h"

namespace glyph::cli {
namespace {

// The pictures a load added at the end of list are shown as coming from shownAs.
void NameAddedItems(ImageItemList& list, int32_t before, const std::string& shownAs) {
  for (int32_t i = before; i < list.Count(); ++i) list.At(i).SetSourcePath(shownAs);
}

void LoadOne(CGlyphcrateDoc& doc, TerminalUi& ui, const std::string& path) {
  const size_t nameAt = FileNameOffset(path);
  doc.fileBatch.folder = path.substr(0, nameAt);
  doc.fileBatch.names = {path.substr(nameAt)};
  try {
    doc.LoadFileBatch();
  } catch (const FileOpenError& error) {
    ui.Fail(error.what());
    ui.FileNotRead();
  }
}

// "-": standard input, loaded from a copy whose name tells the kind its bytes show; its
// pictures and the messages about it name "-".
void LoadStandardInput(CGlyphcrateDoc& doc, TerminalUi& ui) {
  auto copy = StandardInputCopy::Make();
  if (!copy) {
    ui.Fail("-: " + copy.error().message);
    return;
  }
  const std::string path = copy->folder() + copy->name();
  ui.ShowPathAs(path, "-");
  const int32_t icons = doc.icons.Count();
  const int32_t standard = doc.standardIcons.Count();
  const int32_t bitmaps = doc.bitmaps.Count();
  LoadOne(doc, ui, path);
  NameAddedItems(doc.icons, icons, "-");
  NameAddedItems(doc.standardIcons, standard, "-");
  NameAddedItems(doc.bitmaps, bitmaps, "-");
}

}  // namespace

void LoadFiles(CGlyphcrateDoc& doc, TerminalUi& ui, const Options& options) {
  for (const std::string& path : options.files) {
    if (path == "-") {
      LoadStandardInput(doc, ui);
    } else {
      LoadOne(doc, ui, path);
    }
  }
}

}  // namespace glyph::cli
