#include "app/app_resources.h"

#include <string>

#include "app/resource.h"
#include "commands/command_ids.h"

namespace glyph {
namespace {

using namespace cmd;

std::string MakeFeedbackMenuText() {
  std::string site = GLYPHCRATE_WEB_SITE;
  // An '&' of the address is shown, not taken as the item's mnemonic.
  std::string escaped;
  for (const char c : site) {
    escaped += c;
    if (c == '&') escaped += '&';
  }
  return "评论软件 (" + escaped + ")";
}

constexpr MenuEntry kAdvancedSave[] = {
    MenuItem("保存所有图标到单个文件", ID_FILE_SAVE_ICONS_ONE_FILE),
    MenuItem("保存选中图标所在的图标组到单个文件", ID_FILE_SAVE_GROUP_ONE_FILE),
    MenuItem("分组保存所有图标...", ID_FILE_SAVE_ICONS_GROUPED),
};

const MenuEntry kFileMenu[] = {
    MenuItem("打开(&O)...\tCtrl+O", ID_FILE_OPEN),
    MenuItem("打开系统文件 Shell32.dll", ID_FILE_OPEN_SHELL32),
    MenuSeparator(),
    MenuItem("保存所选对象(&S)...\tCtrl+S", ID_FILE_SAVE),
    MenuItem("全部保存...", ID_FILE_SAVE_ALL),
    MenuItem("保存选中图标所在的图标组...", ID_FILE_SAVE_GROUP),
    MenuPopup("高级保存方式", kAdvancedSave),
    MenuSeparator(),
    MenuItem("最近的文件(&F)", ID_FILE_MRU_FILE1, true),
    MenuSeparator(),
    MenuItem("退出(&X)", ID_APP_EXIT),
};

constexpr MenuEntry kEditMenu[] = {
    MenuItem("拷贝到剪贴板\tCtrl+C", ID_EDIT_COPY),
    MenuItem("删除所有对像", ID_EDIT_DELETE_ALL),
    MenuSeparator(),
    MenuItem("转化选中位图为图标", ID_EDIT_BITMAP_TO_ICON),
    MenuItem("转化所有位图为图标", ID_EDIT_ALL_BITMAPS_TO_ICONS),
    MenuItem("转化选中图标为位图", ID_EDIT_ICON_TO_BITMAP),
};

constexpr MenuEntry kDisplayFilter[] = {
    MenuItem("所有图像", ID_VIEW_ALL_IMAGES),
    MenuItem("仅标准图标", ID_VIEW_STANDARD_ICONS),
    MenuItem("仅所有图标", ID_VIEW_ALL_ICONS),
    MenuItem("仅所有位图", ID_VIEW_ALL_BITMAPS),
};

const MenuEntry kViewMenu[] = {
    MenuItem("工具栏(&T)", ID_VIEW_TOOLBAR),
    MenuItem("状态栏(&S)", ID_VIEW_STATUS_BAR),
    MenuSeparator(),
    MenuPopup("显示过滤", kDisplayFilter),
};

const MenuEntry kHelpMenu[] = {
    MenuItem("关于Glyphcrate(&A)...", ID_APP_ABOUT),
    MenuItem("自述文件\tF1", ID_HELP_README),
    MenuItem(FeedbackMenuText(), ID_HELP_FEEDBACK),
};

const MenuEntry kMainMenu[] = {
    MenuPopup("文件(&F)", kFileMenu),
    MenuPopup("编辑(&E)", kEditMenu),
    MenuPopup("查看(&V)", kViewMenu),
    MenuPopup("帮助(&H)", kHelpMenu),
};

constexpr AcceleratorEntry kAccelerators[] = {
    {"Ctrl+O", ID_FILE_OPEN},
    {"Ctrl+S", ID_FILE_SAVE},
    {"Ctrl+C", ID_EDIT_COPY},
    {"F1", ID_HELP_README},
};

constexpr uint32_t kToolbar[] = {ID_FILE_OPEN, ID_FILE_SAVE, kToolbarSeparator, ID_APP_ABOUT};

constexpr uint32_t kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_RGB, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                    ID_INDICATOR_SCRL};

constexpr StringEntry kStrings[] = {
    {res::IDR_MAINFRAME, kDocTemplateString},
    {ID_INDICATOR_RGB, "RGB = (255 255 255)"},
    {ID_VIEW_STANDARD_ICONS, "仅仅显示标准的 32 X 32 格式的图标"},
    {ID_FILE_OPEN_SHELL32, "打开文件: %SystemRoot%\\system32\\SHELL32.dll"},
    {res::AFX_IDS_APP_TITLE, "Glyphcrate"},
    {res::AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_FILE_MRU_FILE1, "Open this document"},
    {ID_FILE_MRU_FILE1 + 1, "Open this document"},
    {ID_FILE_MRU_FILE1 + 2, "Open this document"},
    {ID_FILE_MRU_FILE1 + 3, "Open this document"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
    {res::ID_INDICATOR_EXT, "EXT"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {res::ID_INDICATOR_OVR, "OVR"},
    {res::ID_INDICATOR_REC, "REC"},
};

}  // namespace

const char* FeedbackMenuText() {
  static const std::string text = MakeFeedbackMenuText();
  return text.c_str();
}

std::span<const MenuEntry> MainMenu() { return kMainMenu; }
std::span<const AcceleratorEntry> MainAccelerators() { return kAccelerators; }
std::span<const uint32_t> MainToolbarButtons() { return kToolbar; }
std::span<const uint32_t> MainIndicators() { return kIndicators; }

const StringTable& AppStrings() {
  static const StringTable table(kStrings);
  return table;
}

}  // namespace glyph
