#pragma once
// The commands of glyphcrate-cli, each on a document whose files are already loaded.
#include <iosfwd>
#include <vector>

#include "cli_options.h"
#include "document/glyphcrate_doc.h"
#include "terminal_ui.h"

namespace glyph::cli {

// Loads every file as one batch; a file that cannot be opened is reported and ends only itself.
void LoadFiles(CGlyphcrateDoc& doc, TerminalUi& ui, const Options& options);
// Which items of each list the selection chose, by place; items behind the end of a list's
// entry were added by the conversion, from chosen bitmaps.
struct ListChoice {
  std::vector<bool> icons, standardIcons, bitmaps, cursors;
};
// Before any conversion. With --bitmaps-to-icons the bitmaps left are all chosen ones.
ListChoice ChooseForList(const CGlyphcrateDoc& doc, const Options& options);
void ListItems(const CGlyphcrateDoc& doc, const Options& options, const ListChoice& choice,
               std::ostream& out);
// Runs one of the document's save commands, when it is available.
void RunSaveCommand(CGlyphcrateDoc& doc, TerminalUi& ui, uint32_t commandId);

}  // namespace glyph::cli
