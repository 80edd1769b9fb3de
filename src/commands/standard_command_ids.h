#pragma once
// The application framework's own command and status-pane identifiers, with the numbers the
// framework gives them: the frame, the application and the menus built from resource tables
// speak of them.
#include <cstdint>

namespace glyph::cmd {

// File menu
inline constexpr uint32_t ID_FILE_NEW = 57600;
inline constexpr uint32_t ID_FILE_OPEN = 57601;
inline constexpr uint32_t ID_FILE_SAVE = 57603;
inline constexpr uint32_t ID_FILE_PRINT_SETUP = 57606;
inline constexpr uint32_t ID_FILE_PRINT = 57607;
inline constexpr uint32_t ID_FILE_PRINT_DIRECT = 57608;
inline constexpr uint32_t ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr uint32_t ID_FILE_MRU_FILE1 = 57616;  // to 57619
inline constexpr uint32_t ID_APP_EXIT = 57665;

// Edit menu
inline constexpr uint32_t ID_EDIT_COPY = 57634;

// View menu
inline constexpr uint32_t ID_VIEW_TOOLBAR = 59392;
inline constexpr uint32_t ID_VIEW_STATUS_BAR = 59393;

// Help menu
inline constexpr uint32_t ID_APP_ABOUT = 57664;

// Status-bar panes
inline constexpr uint32_t ID_SEPARATOR = 0;
inline constexpr uint32_t ID_INDICATOR_CAPS = 59137;
inline constexpr uint32_t ID_INDICATOR_NUM = 59138;
inline constexpr uint32_t ID_INDICATOR_SCRL = 59139;

}  // namespace glyph::cmd
