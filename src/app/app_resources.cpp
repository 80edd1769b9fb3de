/*
 * Keeps the main window's menus, accelerators, toolbar buttons, status panes and strings in static
 * arrays, and hands them out through small accessors as spans or, for the strings, as one
 * StringTable. The command ids tie the arrays together: a menu item, its shortcut, its toolbar
 * button and its string share one id. Labels are only marked for translation here, since constant
 * arrays are fixed before a language is installed. The feedback item is the exception: it is
 * translated in this code at run time, and its text lives in one buffer that both FeedbackMenuText
 * and MainMenu rewrite.
 */
#include "app/app_resources.h"

#include <QCoreApplication>
#include <QString>
#include <string>

#include "app/resource.h"
#include "commands/command_ids.h"
#include "commands/translatable.h"

namespace glyph {
namespace {

using namespace cmd;

// Doubles each '&' of the address and then sets the result into the translated wording, so an
// address ending in "?a=1&b=2" goes into the label as "?a=1&&b=2".
std::string MakeFeedbackMenuText() {
  std::string site = GLYPHCRATE_WEB_SITE;
  // An '&' of the address is shown, not taken as the item's mnemonic.
  std::string escaped;
  for (const char c : site) {
    escaped += c;
    if (c == '&') escaped += '&';
  }
  // The words around the address follow the window's language.
  return QCoreApplication::translate("glyph::Menu", "评论软件 (%1)")
      .arg(QString::fromStdString(escaped))
      .toStdString();
}

// Stands before kFileMenu because that menu refers to it as a submenu.
constexpr MenuEntry kAdvancedSave[] = {
    MenuItem(GLYPH_TRANSLATE_NOOP("glyph::Menu", "保存所有图标到单个文件"), ID_FILE_SAVE_ICONS_ONE_FILE),
    MenuItem(GLYPH_TRANSLATE_NOOP("glyph::Menu", "保存选中图标所在的图标组到单个文件"),
             ID_FILE_SAVE_GROUP_ONE_FILE),
    MenuItem(GLYPH_TRANSLATE_NOOP("glyph::Menu", "分组保存所有图标..."), ID_FILE_SAVE_ICONS_GROUPED),
};

// The part of a label after the tab only shows the shortcut; the key itself is bound in
// kAccelerators, so the two must be changed together. Of the recent files only the first id is
// listed here, while kStrings has prompts for four ids in a row from ID_FILE_MRU_FILE1.
const MenuEntry kFileMenu[] = {
    MenuItem(GLYPH_TRANSLATE_NOOP("glyph::Menu", "打开(&O)...\tCtrl+O"), ID_FILE_OPEN),
    MenuItem(GLYPH_TRANSLATE_NOOP("glyph::Menu", "打开系统文件 Shell32.dll"), ID_FILE_OPEN_SHELL32),
    MenuSeparator(),
    MenuItem(GLYPH_TRANSLATE_NOOP("glyph::Menu", "保存所选对象(&S)...\tCtrl+S"), ID_FILE_SAVE),
    MenuItem(GLYPH_TRANSLATE_NOOP("glyph::Menu", "全部保存..."), ID_FILE_SAVE_ALL),
    MenuItem(GLYPH_TRANSLATE_NOOP("glyph::Menu", "保存选中图标所在的图标组..."), ID_FILE_SAVE_GROUP),
    MenuPopup(GLYPH_TRANSLATE_NOOP("glyph::Menu", "高级保存方式"), kAdvancedSave),
    MenuSeparator(),
    MenuItem(GLYPH_TRANSLATE_NOOP("glyph::Menu", "最近的文件(&F)"), ID_FILE_MRU_FILE1, true),
    MenuSeparator(),
    MenuItem(GLYPH_TRANSLATE_NOOP("glyph::Menu", "退出(&X)"), ID_APP_EXIT),
};

constexpr MenuEntry kEditMenu[] = {
    MenuItem(GLYPH_TRANSLATE_NOOP("glyph::Menu", "拷贝到剪贴板\tCtrl+C"), ID_EDIT_COPY),
    MenuItem(GLYPH_TRANSLATE_NOOP("glyph::Menu", "删除所有对像"), ID_EDIT_DELETE_ALL),
    MenuSeparator(),
    MenuItem(GLYPH_TRANSLATE_NOOP("glyph::Menu", "转化选中位图为图标"), ID_EDIT_BITMAP_TO_ICON),
    MenuItem(GLYPH_TRANSLATE_NOOP("glyph::Menu", "转化所有位图为图标"), ID_EDIT_ALL_BITMAPS_TO_ICONS),
    MenuItem(GLYPH_TRANSLATE_NOOP("glyph::Menu", "转化选中图标为位图"), ID_EDIT_ICON_TO_BITMAP),
};

constexpr MenuEntry kDisplayFilter[] = {
    MenuItem(GLYPH_TRANSLATE_NOOP("glyph::Menu", "所有图像"), ID_VIEW_ALL_IMAGES),
    MenuItem(GLYPH_TRANSLATE_NOOP("glyph::Menu", "仅标准图标"), ID_VIEW_STANDARD_ICONS),
    MenuItem(GLYPH_TRANSLATE_NOOP("glyph::Menu", "仅所有图标"), ID_VIEW_ALL_ICONS),
    MenuItem(GLYPH_TRANSLATE_NOOP("glyph::Menu", "仅所有位图"), ID_VIEW_ALL_BITMAPS),
    MenuItem(GLYPH_TRANSLATE_NOOP("glyph::Menu", "仅显示光标"), ID_VIEW_ALL_CURSORS),
};

const MenuEntry kViewMenu[] = {
    MenuItem(GLYPH_TRANSLATE_NOOP("glyph::Menu", "工具栏(&T)"), ID_VIEW_TOOLBAR),
    MenuItem(GLYPH_TRANSLATE_NOOP("glyph::Menu", "状态栏(&S)"), ID_VIEW_STATUS_BAR),
    MenuSeparator(),
    MenuPopup(GLYPH_TRANSLATE_NOOP("glyph::Menu", "显示过滤"), kDisplayFilter),
};


// Each key here is also written after the tab in the label of the menu item with the same id:
// Ctrl+O, Ctrl+S, Ctrl+C and F1.
constexpr AcceleratorEntry kAccelerators[] = {
    {"Ctrl+O", ID_FILE_OPEN},
    {"Ctrl+S", ID_FILE_SAVE},
    {"Ctrl+C", ID_EDIT_COPY},
    {"F1", ID_HELP_README},
};

// The buttons reuse the ids of menu items, so a button and its item raise the same command.
constexpr uint32_t kToolbar[] = {ID_FILE_OPEN, ID_FILE_SAVE, kToolbarSeparator, ID_APP_ABOUT};

// Apart from ID_SEPARATOR, each pane's id has an entry in kStrings; a new pane needs one there
// too.
constexpr uint32_t kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_RGB, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                    ID_INDICATOR_SCRL};

// In a command's entry, a line feed parts the long description from the short name, as in "Save
// the active document\nSave"; a translation has to keep it. Entries without the translation mark,
// such as the document template string and the program's title, stay the same in every language.
constexpr StringEntry kStrings[] = {
    {res::IDR_MAINFRAME, kDocTemplateString},
    {ID_INDICATOR_RGB, "RGB = (255 255 255)"},
    {ID_VIEW_STANDARD_ICONS, GLYPH_TRANSLATE_NOOP("glyph::StringTable", "仅仅显示标准的 32 X 32 格式的图标")},
    {ID_FILE_OPEN_SHELL32,
     GLYPH_TRANSLATE_NOOP("glyph::StringTable", "打开文件: %SystemRoot%\\system32\\SHELL32.dll")},
    {res::AFX_IDS_APP_TITLE, "Glyphcrate"},
    {res::AFX_IDS_IDLEMESSAGE, GLYPH_TRANSLATE_NOOP("glyph::StringTable", "Ready")},
    {ID_FILE_OPEN, GLYPH_TRANSLATE_NOOP("glyph::StringTable", "Open an existing document\nOpen")},
    {ID_FILE_SAVE, GLYPH_TRANSLATE_NOOP("glyph::StringTable", "Save the active document\nSave")},
    {ID_APP_ABOUT, GLYPH_TRANSLATE_NOOP("glyph::StringTable",
                                        "Display program information, version number and copyright\nAbout")},
    {ID_APP_EXIT,
     GLYPH_TRANSLATE_NOOP("glyph::StringTable", "Quit the application; prompts to save documents\nExit")},
    {ID_FILE_MRU_FILE1, GLYPH_TRANSLATE_NOOP("glyph::StringTable", "Open this document")},
    {ID_FILE_MRU_FILE1 + 1, GLYPH_TRANSLATE_NOOP("glyph::StringTable", "Open this document")},
    {ID_FILE_MRU_FILE1 + 2, GLYPH_TRANSLATE_NOOP("glyph::StringTable", "Open this document")},
    {ID_FILE_MRU_FILE1 + 3, GLYPH_TRANSLATE_NOOP("glyph::StringTable", "Open this document")},
    {ID_VIEW_TOOLBAR, GLYPH_TRANSLATE_NOOP("glyph::StringTable", "Show or hide the toolbar\nToggle ToolBar")},
    {ID_VIEW_STATUS_BAR,
     GLYPH_TRANSLATE_NOOP("glyph::StringTable", "Show or hide the status bar\nToggle StatusBar")},
    {res::ID_INDICATOR_EXT, GLYPH_TRANSLATE_NOOP("glyph::StringTable", "EXT")},
    {ID_INDICATOR_CAPS, GLYPH_TRANSLATE_NOOP("glyph::StringTable", "CAP")},
    {ID_INDICATOR_NUM, GLYPH_TRANSLATE_NOOP("glyph::StringTable", "NUM")},
    {ID_INDICATOR_SCRL, GLYPH_TRANSLATE_NOOP("glyph::StringTable", "SCRL")},
    {res::ID_INDICATOR_OVR, GLYPH_TRANSLATE_NOOP("glyph::StringTable", "OVR")},
    {res::ID_INDICATOR_REC, GLYPH_TRANSLATE_NOOP("glyph::StringTable", "REC")},
};

}  // namespace

const char* FeedbackMenuText() {
  // Worded anew on each call, in the language installed then.
  static std::string text;
  // The assignment may move the string's storage, so a pointer from an earlier call must not be
  // kept.
  text = MakeFeedbackMenuText();
  return text.c_str();
}

std::span<const MenuEntry> MainMenu() {
  // The feedback item is worded around the maker's address when a frame asks for the menu,
  // so that it speaks the window's language.
  static MenuEntry helpMenu[] = {
      MenuItem(GLYPH_TRANSLATE_NOOP("glyph::Menu", "关于Glyphcrate(&A)..."), ID_APP_ABOUT),
      MenuItem(GLYPH_TRANSLATE_NOOP("glyph::Menu", "自述文件\tF1"), ID_HELP_README),
      MenuItem("", ID_HELP_FEEDBACK),
  };
  // The index is that of the feedback item above, so an item added before it must move the index
  // as well. The text is set before mainMenu is first built, and again on each later call, when
  // mainMenu itself is no longer rebuilt.
  helpMenu[2].text = FeedbackMenuText();
  static const MenuEntry mainMenu[] = {
      MenuPopup(GLYPH_TRANSLATE_NOOP("glyph::Menu", "文件(&F)"), kFileMenu),
      MenuPopup(GLYPH_TRANSLATE_NOOP("glyph::Menu", "编辑(&E)"), kEditMenu),
      MenuPopup(GLYPH_TRANSLATE_NOOP("glyph::Menu", "查看(&V)"), kViewMenu),
      MenuPopup(GLYPH_TRANSLATE_NOOP("glyph::Menu", "帮助(&H)"), helpMenu),
  };
  // The span points into a static array and so outlives the call; helpMenu is static for the same
  // reason.
  return mainMenu;
}
std::span<const AcceleratorEntry> MainAccelerators() { return kAccelerators; }
std::span<const uint32_t> MainToolbarButtons() { return kToolbar; }
std::span<const uint32_t> MainIndicators() { return kIndicators; }

const StringTable& AppStrings() {
  // Built once, on the first call, and shared by all callers afterwards.
  static const StringTable table(kStrings);
  return table;
}

}  // namespace glyph
