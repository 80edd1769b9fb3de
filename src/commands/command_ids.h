#pragma once
// Command identifiers keep their numbers: menus, accelerators, the toolbar and the command
// tables of the document, view, frame and application all speak of them. The framework's
// standard ones come first; the program's own follow.
#include <cstdint>

#include "commands/standard_command_ids.h"

namespace glyph::cmd {

// File menu
inline constexpr uint32_t ID_FILE_OPEN_SHELL32 = 32816;
inline constexpr uint32_t ID_FILE_SAVE_ALL = 32832;
inline constexpr uint32_t ID_FILE_SAVE_GROUP = 32827;
inline constexpr uint32_t ID_FILE_SAVE_ICONS_ONE_FILE = 32833;
inline constexpr uint32_t ID_FILE_SAVE_GROUP_ONE_FILE = 32834;
inline constexpr uint32_t ID_FILE_SAVE_ICONS_GROUPED = 32835;

// Edit menu
inline constexpr uint32_t ID_EDIT_DELETE_ALL = 32790;
inline constexpr uint32_t ID_EDIT_BITMAP_TO_ICON = 32792;
inline constexpr uint32_t ID_EDIT_ALL_BITMAPS_TO_ICONS = 32794;
inline constexpr uint32_t ID_EDIT_ICON_TO_BITMAP = 32796;

// View menu
inline constexpr uint32_t ID_VIEW_STANDARD_ICONS = 32781;
inline constexpr uint32_t ID_VIEW_ALL_IMAGES = 32782;
inline constexpr uint32_t ID_VIEW_ALL_ICONS = 32783;
inline constexpr uint32_t ID_VIEW_ALL_BITMAPS = 32784;
inline constexpr uint32_t ID_VIEW_ALL_CURSORS = 32785;

// Help menu
inline constexpr uint32_t ID_HELP_README = 32795;
inline constexpr uint32_t ID_HELP_FEEDBACK = 32836;

// Status-bar panes
inline constexpr uint32_t ID_INDICATOR_RGB = 101;

// Strings the document loads from the string table.
inline constexpr uint32_t IDS_NOT_BITMAP_COMPATIBLE = 61448;

}  // namespace glyph::cmd
