#include <vector>

#include "commands.h"
#include "standard_input.h"

namespace glyph::cli {
namespace {

// What an item keeps of path as its source path (a long path is cut).
std::string AsStamped(const std::string& path) {
  ImageItem probe;
  probe.SetSourcePath(path);
  return std::string(probe.SourcePath());
}

// The pictures loaded from path are shown as coming from shownAs.
void RenameSource(ImageItemList& list, const std::string& path, const std::string& shownAs) {
  const std::string stamped = AsStamped(path);
  for (ImageItem& item : list) {
    if (item.SourcePath() == stamped) item.SetSourcePath(shownAs);
  }
}

// The files as one batch, as the window opens several: one pixel budget and read-ahead over
// them all. Each keeps the path it was given (the folder is empty), so files of several
// folders mix; one that cannot be opened is reported and the others still load.
void LoadBatch(CGlyphcrateDoc& doc, const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  doc.fileBatch.folder.clear();
  doc.fileBatch.names = paths;
  doc.LoadFileBatch();
}

}  // namespace

void LoadFiles(CGlyphcrateDoc& doc, TerminalUi& ui, const Options& options) {
  // "-": standard input, loaded from a copy whose name tells the kind its bytes show; its
  // pictures and the messages about it name "-". The copies live until the batch is loaded.
  std::vector<StandardInputCopy> copies;
  std::vector<std::string> paths;
  for (const std::string& path : options.files) {
    if (path != "-") {
      paths.push_back(path);
      continue;
    }
    auto copy = StandardInputCopy::Make();
    if (!copy) {
      // Reported in its place among the files' messages: the files before it load first.
      LoadBatch(doc, paths);
      paths.clear();
      ui.Fail("-: " + copy.error().message);
      continue;
    }
    paths.push_back(copy->folder() + copy->name());
    ui.ShowPathAs(paths.back(), "-");
    copies.push_back(std::move(*copy));
  }
  LoadBatch(doc, paths);
  for (const StandardInputCopy& copy : copies) {
    const std::string path = copy.folder() + copy.name();
    for (ImageItemList* list : {&doc.icons, &doc.standardIcons, &doc.bitmaps, &doc.cursors})
      RenameSource(*list, path, "-");
  }
}

}  // namespace glyph::cli
