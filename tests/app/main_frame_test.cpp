// The frame's resources as the user meets them: menu 128, the accelerators, toolbar 128 and
// the status bar's panes.
#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusTipEvent>
#include <QToolBar>

#include "commands/command_ids.h"
#include "framework/status_bar.h"
#include "framework/tool_bar.h"
#include "shell_fixture.h"

namespace glyph::test {
namespace {

using namespace cmd;

// One line per menu entry: indentation for submenus, "----" for separators, "text|id".
void Describe(const QMenu& menu, int depth, std::vector<std::string>& lines) {
  const std::string indent(static_cast<size_t>(depth) * 2, ' ');
  for (const QAction* action : menu.actions()) {
    if (action->isSeparator()) {
      lines.push_back(indent + "----");
    } else if (action->menu() != nullptr) {
      lines.push_back(indent + action->text().toStdString());
      Describe(*action->menu(), depth + 1, lines);
    } else {
      lines.push_back(indent + action->text().toStdString() + "|" +
                      std::to_string(action->property("commandId").toUInt()));
    }
  }
}

std::vector<std::string> MenuTree(CMainFrame& frame) {
  std::vector<std::string> lines;
  for (const QAction* top : frame.menuBar()->actions()) {
    lines.push_back(top->text().toStdString());
    Describe(*top->menu(), 1, lines);
  }
  return lines;
}

TEST_F(ShellTest, MenuHoldsEveryItemWithItsTextIdAndPlace) {
  ASSERT_TRUE(Start());
  const std::string feedback = std::string("评论软件 (") + GLYPHCRATE_WEB_SITE + ")";
  const std::vector<std::string> expected = {
      "文件(&F)",
      "  打开(&O)...\tCtrl+O|57601",
      "  打开系统文件 Shell32.dll|32816",
      "  ----",
      "  保存所选对象(&S)...\tCtrl+S|57603",
      "  全部保存...|32832",
      "  保存选中图标所在的图标组...|32827",
      "  高级保存方式",
      "    保存所有图标到单个文件|32833",
      "    保存选中图标所在的图标组到单个文件|32834",
      "    分组保存所有图标...|32835",
      "  ----",
      "  最近的文件(&F)|57616",
      "  ----",
      "  退出(&X)|57665",
      "编辑(&E)",
      "  拷贝到剪贴板\tCtrl+C|57634",
      "  删除所有对像|32790",
      "  ----",
      "  转化选中位图为图标|32792",
      "  转化所有位图为图标|32794",
      "  转化选中图标为位图|32796",
      "查看(&V)",
      "  工具栏(&T)|59392",
      "  状态栏(&S)|59393",
      "  ----",
      "  显示过滤",
      "    所有图像|32782",
      "    仅标准图标|32781",
      "    仅所有图标|32783",
      "    仅所有位图|32784",
      "    仅显示光标|32785",
      "帮助(&H)",
      "  关于Glyphcrate(&A)...|57664",
      "  自述文件\tF1|32795",
      "  " + feedback + "|32836",
  };
  EXPECT_EQ(MenuTree(*Frame()), expected);
  // The print commands have no item, key or button.
  for (const uint32_t id :
       {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP, ID_FILE_NEW}) {
    EXPECT_TRUE(Frame()->ActionsOf(id).empty()) << id;
  }
}

TEST_F(ShellTest, FourAcceleratorsSendTheirCommands) {
  ASSERT_TRUE(Start());
  std::vector<std::pair<std::string, uint32_t>> keys;
  for (const QShortcut* shortcut : Frame()->findChildren<QShortcut*>()) {
    keys.emplace_back(shortcut->key().toString(QKeySequence::PortableText).toStdString(),
                      shortcut->property("commandId").toUInt());
    EXPECT_EQ(shortcut->context(), Qt::WindowShortcut);
  }
  std::sort(keys.begin(), keys.end());
  const std::vector<std::pair<std::string, uint32_t>> expected = {
      {"Ctrl+C", ID_EDIT_COPY}, {"Ctrl+O", ID_FILE_OPEN}, {"Ctrl+S", ID_FILE_SAVE}, {"F1", ID_HELP_README}};
  EXPECT_EQ(keys, expected);

  // A key goes through the same enabling as the menu: Ctrl+S with nothing selected does
  // nothing (the handler would otherwise open a dialog for a missing selection).
  for (QShortcut* shortcut : Frame()->findChildren<QShortcut*>()) {
    if (shortcut->property("commandId").toUInt() == ID_FILE_SAVE) emit shortcut->activated();
  }
  EXPECT_FALSE(Frame()->OnCommand(ID_FILE_SAVE));
  EXPECT_FALSE(Frame()->OnCommand(ID_EDIT_COPY));
}

TEST_F(ShellTest, ToolbarHasOpenSaveSeparatorAboutWithTooltipsAndPrompts) {
  ASSERT_TRUE(Start());
  CToolBar* bar = Frame()->toolBar;
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(Frame()->toolBarArea(bar), Qt::TopToolBarArea);
  EXPECT_EQ(bar->iconSize(), QSize(16, 15));
  struct Button {
    uint32_t id;
    const char* tooltip;
    const char* prompt;
    const char* accessibleName;  // what a screen reader says: the plain name
    const char* shortcut;        // and, as the description, the shortcut
  };
  const Button expected[] = {
      {ID_FILE_OPEN, "Open", "Open an existing document", "打开", "Ctrl+O"},
      {ID_FILE_SAVE, "Save", "Save the active document", "保存所选对象", "Ctrl+S"},
      {0, "", "", "", ""},
      {ID_APP_ABOUT, "About", "Display program information, version number and copyright", "关于Glyphcrate",
       ""},
  };
  const QList<QAction*> actions = bar->actions();
  ASSERT_EQ(actions.size(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    if (expected[i].id == 0) {
      EXPECT_TRUE(actions[i]->isSeparator());
      continue;
    }
    EXPECT_EQ(actions[i]->property("commandId").toUInt(), expected[i].id);
    EXPECT_EQ(actions[i]->toolTip().toStdString(), expected[i].tooltip);
    EXPECT_EQ(actions[i]->statusTip().toStdString(), expected[i].prompt);
    EXPECT_FALSE(actions[i]->icon().isNull());
    // The button is the menu item's own action.
    EXPECT_EQ(Frame()->ActionsOf(expected[i].id).front(), actions[i]);
    QWidget* button = bar->widgetForAction(actions[i]);
    ASSERT_NE(button, nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), expected[i].accessibleName);
    EXPECT_EQ(button->accessibleDescription().toStdString(), expected[i].shortcut);
  }
}

TEST(ToolbarArt, PlainNamesAndShortcutsOfMenuTexts) {
  struct Case {
    const char* menuText;
    const char* name;
    const char* shortcut;
  };
  const Case cases[] = {
      {"打开(&O)...\tCtrl+O", "打开", "Ctrl+O"},
      {"保存所选对象(&S)...\tCtrl+S", "保存所选对象", "Ctrl+S"},
      {"关于Glyphcrate(&A)...", "关于Glyphcrate", ""},
      {"E&xit", "Exit", ""},
      {"Save && Quit\tAlt+F4", "Save & Quit", "Alt+F4"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menuText);
    EXPECT_EQ(PlainCommandName(QString::fromUtf8(c.menuText)).toStdString(), c.name);
    EXPECT_EQ(ShortcutOfMenuText(QString::fromUtf8(c.menuText)).toStdString(), c.shortcut);
  }
}

TEST(ToolbarArt, ButtonsAreCutFromTheStripWithTheFaceTransparent) {
  TestApp();
  QImage strip(48, 15, QImage::Format_RGB32);
  strip.fill(QColor(192, 192, 192));
  strip.setPixel(16 + 3, 4, qRgb(255, 0, 0));  // inside the second button
  const QImage second = ToolbarButtonImage(strip, QSize(16, 15), 1);
  EXPECT_EQ(second.size(), QSize(16, 15));
  EXPECT_EQ(second.pixel(3, 4), qRgb(255, 0, 0));
  EXPECT_EQ(qAlpha(second.pixel(0, 0)), 0);
  // A strip too narrow for its buttons, or none at all, makes the bar fail.
  CToolBar bar(nullptr);
  QAction action(nullptr);
  const uint32_t ids[] = {1, 2, 0, 3, 4};
  EXPECT_FALSE(bar.LoadToolBar(strip, QSize(16, 15), ids, [&](uint32_t) { return &action; }));
  EXPECT_FALSE(bar.LoadToolBar(QImage(), QSize(16, 15), ids, [&](uint32_t) { return &action; }));
}

TEST_F(ShellTest, StatusBarHasFivePanesWithTheirFirstTexts) {
  ASSERT_TRUE(Start());
  CStatusBar* bar = Frame()->statusBar;
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->PaneCount(), 5);
  const uint32_t ids[] = {ID_SEPARATOR, ID_INDICATOR_RGB, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                          ID_INDICATOR_SCRL};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(bar->PaneId(i), ids[i]) << i;
  EXPECT_EQ(bar->PaneText(1).toStdString(), "RGB = (255 255 255)");
  // The colour pane is as wide as its string; the message pane takes the rest.
  EXPECT_GE(bar->Pane(1)->width(),
            QFontMetrics(bar->Pane(1)->font()).horizontalAdvance("RGB = (255 255 255)"));
  EXPECT_GT(bar->Pane(0)->width(), bar->Pane(1)->width());
  // Offscreen there is no keyboard to ask: the lock indicators stay blank.
  Idle();
  for (int i = 2; i < 5; ++i) EXPECT_EQ(bar->PaneText(i).toStdString(), "") << i;
  // By the first idle time (or paint) the view's summary has replaced "Ready".
  EXPECT_EQ(bar->PaneText(0).toStdString(), View()->StatusText());
  EXPECT_NE(bar->PaneText(0).toStdString(), "Ready");
}

TEST_F(ShellTest, ALongPathInTheMessagePaneLosesItsMiddleNotItsFileName) {
  ASSERT_TRUE(Start());
  CStatusBar* bar = Frame()->statusBar;
  const QString path = QStringLiteral("/home/user/") + QString(40, QLatin1Char('d')).repeated(8) +
                       QStringLiteral("/shell32-target.dll");
  const QString text = QStringLiteral("类型: 图标, 32 X 32, 32bpp, 来自于文件: ") + path;
  bar->SetMessageText(text);
  QLabel* pane = bar->Pane(0);
  ASSERT_LT(pane->width(), QFontMetrics(pane->font()).horizontalAdvance(text))
      << "the test needs a text too long";
  const QString shown = bar->ShownMessage();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("类型: 图标"))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QStringLiteral("shell32-target.dll"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QChar(0x2026)));
  EXPECT_LE(QFontMetrics(pane->font()).horizontalAdvance(shown), pane->contentsRect().width());
  // The pane keeps the whole text; a short one is shown as it is.
  EXPECT_EQ(bar->PaneText(0), text);
  bar->SetMessageText(QStringLiteral("short"));
  EXPECT_EQ(bar->ShownMessage(), QStringLiteral("short"));
}

TEST_F(ShellTest, PromptsShowWhileHoveringAndGiveWayToTheStatusText) {
  ASSERT_TRUE(Start());
  Idle();
  CStatusBar* bar = Frame()->statusBar;
  const std::string summary = bar->PaneText(0).toStdString();
  QStatusTipEvent hover(QStringLiteral("Open an existing document"));
  QCoreApplication::sendEvent(Frame(), &hover);
  EXPECT_EQ(bar->PaneText(0).toStdString(), "Open an existing document");
  // Idle time keeps writing the view's text; the prompt stays on top while hovering.
  Idle();
  EXPECT_EQ(bar->PaneText(0).toStdString(), "Open an existing document");
  QStatusTipEvent leave{QString()};
  QCoreApplication::sendEvent(Frame(), &leave);
  EXPECT_EQ(bar->PaneText(0).toStdString(), summary);
  // The view writes both of its panes through the frame.
  Frame()->SetPaneText(1, "RGB = (128 128 128)");
  EXPECT_EQ(bar->PaneText(1).toStdString(), "RGB = (128 128 128)");
}

}  // namespace
}  // namespace glyph::test
