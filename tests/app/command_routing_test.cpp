// Commands travel view, document, frame, application; the first table that holds the id
// decides. A command nobody handles is disabled, and a disabled command never runs.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "commands/command_ids.h"
#include "framework/command_router.h"
#include "framework/status_bar.h"
#include "framework/tool_bar.h"
#include "shell_fixture.h"

namespace glyph::test {
namespace {

using namespace cmd;

// A target that claims some ids, optionally disabled, and records what reached it.
class FakeTarget : public CommandTarget {
 public:
  // The log is held by reference and shared by the targets of a test, so it shows the order across
  // all of them; it must outlive them.
  FakeTarget(std::string name, std::vector<uint32_t> ids, std::vector<std::string>& log, bool enabled = true)
      : name_(std::move(name)), ids_(std::move(ids)), log_(log), enabled_(enabled) {}
  bool OnCmdMsg(uint32_t id) override {
    // Returning false without logging passes the id on to the next target in the chain.
    if (!Holds(id)) return false;
    log_.push_back(name_ + " ran " + std::to_string(id));
    return true;
  }
  bool OnUpdateCmdUI(uint32_t id, CmdUI& ui) override {
    if (!Holds(id)) return false;
    // Logged before the state is set, so "enabled" in the log means that the question arrived
    // here, even when the answer is to disable the command.
    log_.push_back(name_ + " enabled " + std::to_string(id));
    // Sets the mark and never calls Enable, as a handler does that only shows which choice is
    // current.
    if (markOnly_) {
      ui.SetRadio(true);
    } else {
      ui.Enable(enabled_);
    }
    return true;
  }
  void MarkOnly() { markOnly_ = true; }

 private:
  bool Holds(uint32_t id) const { return std::find(ids_.begin(), ids_.end(), id) != ids_.end(); }
  std::string name_;
  std::vector<uint32_t> ids_;
  std::vector<std::string>& log_;
  bool enabled_;
  bool markOnly_ = false;
};

TEST(CommandRouter, FirstTableHoldingTheIdWinsAndUnhandledIsDisabled) {
  std::vector<std::string> log;
  // The ids overlap on purpose: 1 is held by view, doc and app, 2 by doc, frame and app, 3 by
  // frame and app, 4 by app alone. Each target therefore wins exactly one id.
  FakeTarget view("view", {1}, log), doc("doc", {1, 2}, log), frame("frame", {2, 3}, log),
      app("app", {1, 2, 3, 4}, log);
  // The chain is supplied by a callback and may hold a null entry, which the router has to step
  // over. The pointers are to locals that outlive the router.
  const CommandRouter router([&] { return std::vector<CommandTarget*>{&view, nullptr, &doc, &frame, &app}; });
  EXPECT_TRUE(router.Execute(1));
  EXPECT_TRUE(router.Execute(2));
  EXPECT_TRUE(router.Execute(3));
  EXPECT_TRUE(router.Execute(4));
  // Each Execute asks for the command's state first and runs it second, and both questions stop at
  // the same target.
  EXPECT_EQ(log, (std::vector<std::string>{"view enabled 1", "view ran 1", "doc enabled 2", "doc ran 2",
                                           "frame enabled 3", "frame ran 3", "app enabled 4", "app ran 4"}));
  StateCmdUI unhandled;
  // Starts as true so that the false below must have been written by the router.
  unhandled.enabled = true;
  EXPECT_FALSE(router.UpdateCmdUI(99, unhandled));
  EXPECT_FALSE(unhandled.enabled);
  EXPECT_FALSE(router.Execute(99));
}

TEST(CommandRouter, DisabledCommandNeverRunsAndAMarkAloneLeavesItEnabled) {
  std::vector<std::string> log;
  FakeTarget doc("doc", {5}, log, /*enabled=*/false), radio("radio", {6}, log);
  radio.MarkOnly();
  const CommandRouter router([&] { return std::vector<CommandTarget*>{&doc, &radio}; });
  EXPECT_FALSE(router.Execute(5));
  // The state was asked for and the refusal ended it: there is no "ran" entry.
  EXPECT_EQ(log, (std::vector<std::string>{"doc enabled 5"}));
  StateCmdUI state;
  EXPECT_TRUE(router.UpdateCmdUI(6, state));
  // The handler set only the radio mark, and handling the id without calling Enable counts as
  // enabled.
  EXPECT_TRUE(state.enabled);
  EXPECT_TRUE(state.radio);
}

// The state each command shows in an empty document right after start.
TEST_F(ShellTest, EnablingOnAnEmptyDocument) {
  ASSERT_TRUE(Start());
  struct Case {
    uint32_t id;
    bool enabled;
  };
  // With nothing loaded, saving, copying and converting are off, and so are the filters except the
  // one that shows all images.
  const Case cases[] = {
      {ID_FILE_OPEN, true},
      {ID_FILE_OPEN_SHELL32, true},
      {ID_FILE_SAVE, false},
      {ID_FILE_SAVE_ALL, false},
      {ID_FILE_SAVE_GROUP, false},
      {ID_FILE_SAVE_ICONS_ONE_FILE, false},
      {ID_FILE_SAVE_GROUP_ONE_FILE, false},
      {ID_FILE_SAVE_ICONS_GROUPED, false},
      {ID_FILE_MRU_FILE1, false},
      {ID_APP_EXIT, true},
      {ID_EDIT_COPY, false},
      {ID_EDIT_DELETE_ALL, false},
      {ID_EDIT_BITMAP_TO_ICON, false},
      {ID_EDIT_ALL_BITMAPS_TO_ICONS, false},
      {ID_EDIT_ICON_TO_BITMAP, false},
      {ID_VIEW_TOOLBAR, true},
      {ID_VIEW_STATUS_BAR, true},
      {ID_VIEW_ALL_IMAGES, true},
      {ID_VIEW_STANDARD_ICONS, false},
      {ID_VIEW_ALL_ICONS, false},
      {ID_VIEW_ALL_BITMAPS, false},
      {ID_APP_ABOUT, true},
      {ID_HELP_README, true},
      {ID_HELP_FEEDBACK, true},
      {ID_FILE_PRINT, false},
      {ID_FILE_PRINT_SETUP, false},
  };
  // Asks the router directly, so no menu has to open first; the id is printed to tell which row
  // failed.
  for (const Case& c : cases) EXPECT_EQ(Frame()->Router().IsEnabled(c.id), c.enabled) << c.id;
}

// What opening each menu shows: enabling runs just before, marks included.
TEST_F(ShellTest, MenusAreEnabledBeforeTheyOpenAndTheToolbarAtIdleTime) {
  ASSERT_TRUE(Start({SampleModule()}));
  // Save-all can only be expected to be enabled below if the sample really brought icons.
  ASSERT_GT(Doc()->icons.Count(), 0);
  QAction* save = Frame()->ActionsOf(ID_FILE_SAVE).front();
  QAction* saveAll = Frame()->ActionsOf(ID_FILE_SAVE_ALL).front();
  QMenu* fileMenu = Frame()->menuBar()->actions()[0]->menu();
  // Emitting the signal by hand runs the enabling without a popup on screen.
  emit fileMenu->aboutToShow();
  EXPECT_FALSE(save->isEnabled());
  EXPECT_TRUE(saveAll->isEnabled());

  // A selection enables "save the selected object"; the toolbar follows at idle time.
  Doc()->selected = &Doc()->icons.At(0);
  // Changing the selection does not touch the action by itself; its state stays stale until the
  // idle pass below.
  EXPECT_FALSE(save->isEnabled());
  Idle();
  EXPECT_TRUE(save->isEnabled());

  QMenu* viewMenu = Frame()->menuBar()->actions()[2]->menu();
  // The filters are a submenu, found as the last entry of the View menu.
  QMenu* filters = viewMenu->actions().back()->menu();
  ASSERT_NE(filters, nullptr);
  emit viewMenu->aboutToShow();
  const QAction* toolbarItem = Frame()->ActionsOf(ID_VIEW_TOOLBAR).front();
  EXPECT_TRUE(toolbarItem->isCheckable() && toolbarItem->isChecked());
  // The submenu announces its own opening, so its marks are refreshed separately from those of the
  // View menu.
  emit filters->aboutToShow();
  const QAction* all = Frame()->ActionsOf(ID_VIEW_ALL_IMAGES).front();
  QAction* bitmaps = Frame()->ActionsOf(ID_VIEW_ALL_BITMAPS).front();
  EXPECT_TRUE(all->isChecked());
  ASSERT_NE(all->actionGroup(), nullptr);
  EXPECT_TRUE(all->actionGroup()->isExclusive());  // drawn as a bullet
  EXPECT_FALSE(bitmaps->isChecked());
  // Enabled here because a module is loaded; in an empty document the same filter is off.
  EXPECT_TRUE(bitmaps->isEnabled());

  // Choosing a filter from the menu routes to the view; the marks follow.
  bitmaps->trigger();
  EXPECT_EQ(View()->displayFilter, static_cast<int32_t>(DisplayFilter::BitmapsOnly));
  // The marks are read only after another opening, which is when they are brought up to date.
  emit filters->aboutToShow();
  EXPECT_TRUE(bitmaps->isChecked());
  EXPECT_FALSE(all->isChecked());
}

TEST_F(ShellTest, ToolbarAndStatusBarCanBeHiddenFromTheViewMenu) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Frame()->OnCommand(ID_VIEW_TOOLBAR));
  // isHidden reports an explicit hide even if the frame itself is not on screen, which isVisible
  // could not tell apart.
  EXPECT_TRUE(Frame()->toolBar->isHidden());
  EXPECT_TRUE(Frame()->OnCommand(ID_VIEW_STATUS_BAR));
  EXPECT_TRUE(Frame()->statusBar->isHidden());
  StateCmdUI state;
  Frame()->Router().UpdateCmdUI(ID_VIEW_TOOLBAR, state);
  EXPECT_EQ(state.check, 0);
  // The same command toggles, so a second call brings the toolbar back.
  EXPECT_TRUE(Frame()->OnCommand(ID_VIEW_TOOLBAR));
  EXPECT_FALSE(Frame()->toolBar->isHidden());
}

}  // namespace
}  // namespace glyph::test
