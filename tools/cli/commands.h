#pragma once
// The commands of glyphcrate-cli, each on a document whose files are already loaded.
#include <iosfwd>

#include "cli_options.h"
#include "document/glyphcrate_doc.h"
#include "terminal_ui.h"

namespace glyph::cli {

// Loads every file as one batch; a file that cannot be opened is reported and ends only itself.
void LoadFiles(CGlyphcrateDoc& doc, TerminalUi& ui, const Options& options);
void ListItems(const CGlyphcrateDoc& doc, const Options& options, std::ostream& out);
// Runs one of the document's save commands, when it is available.
void RunSaveCommand(CGlyphcrateDoc& doc, TerminalUi& ui, uint32_t commandId);

}  // namespace glyph::cli
