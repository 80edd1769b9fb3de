#pragma once
// The program's resource tables: menu 128, accelerator table 128, toolbar 128, the status
// bar's panes and the string table.
#include <cstdint>
#include <span>

#include "framework/resource_tables.h"

namespace glyph {

// Its Help menu's last item is worded on each call (FeedbackMenuText).
std::span<const MenuEntry> MainMenu();
std::span<const AcceleratorEntry> MainAccelerators();
// Toolbar 128, left to right; kToolbarSeparator for the separator.
std::span<const uint32_t> MainToolbarButtons();
// The status bar's panes, left to right.
std::span<const uint32_t> MainIndicators();
const StringTable& AppStrings();

// The Help menu's last item: "评论软件" and, in parentheses, the maker's web site, in the
// window's language. Valid until the next call (or MainMenu's).
const char* FeedbackMenuText();

// The document template string 128: seven fields separated by line feeds.
inline constexpr const char* kDocTemplateString =
    "Glyphcrate\n\nGlyphcrate\n\n\nGlyphcrate.Document\nGlyphcrate Document";

}  // namespace glyph
