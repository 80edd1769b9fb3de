#pragma once
// Resource numbers of the program: the shared resource 128 (menu, accelerators, toolbar,
// icon, document template string), the dialogs and their controls, the framework's strings.
#include <cstdint>

namespace glyph::res {

inline constexpr uint32_t IDR_MAINFRAME = 128;
inline constexpr uint32_t IDD_ABOUTBOX = 100;
inline constexpr uint32_t IDD_SAVE_IMAGES = 135;

// Batch save dialog
inline constexpr uint32_t IDOK = 1;
inline constexpr uint32_t IDCANCEL = 2;
inline constexpr uint32_t IDC_FOLDER = 1006;
inline constexpr uint32_t IDC_BROWSE = 1007;
inline constexpr uint32_t IDC_PREFIX = 1009;
inline constexpr uint32_t IDC_CREATE_FOLDER = 1014;
inline constexpr uint32_t IDC_SAVE_PNG = 1015;
// About box
inline constexpr uint32_t IDC_LINK = 1017;
inline constexpr uint32_t IDC_CONTACT = 1018;

// The framework's strings and child windows
inline constexpr uint32_t AFX_IDS_APP_TITLE = 57344;
inline constexpr uint32_t AFX_IDS_IDLEMESSAGE = 57345;
inline constexpr uint32_t AFX_IDW_TOOLBAR = 59392;
inline constexpr uint32_t AFX_IDW_STATUS_BAR = 59393;
inline constexpr uint32_t ID_INDICATOR_EXT = 59136;
inline constexpr uint32_t ID_INDICATOR_OVR = 59140;
inline constexpr uint32_t ID_INDICATOR_REC = 59141;

}  // namespace glyph::res
