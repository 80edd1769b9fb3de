#pragma once
// The main frame window: menus, accelerators and toolbars built from the program's tables,
// the command routing through the active view, the active document, the frame itself and
// the application, enabling before a menu opens and at idle time, the status bar's message
// pane with the prompts of menu items and buttons, the caption, showing maximised, drops.
#include <QElapsedTimer>
#include <QMainWindow>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "commands/command_target.h"
#include "framework/command_router.h"
#include "framework/resource_tables.h"

class QMenu;
class QAction;

namespace glyph {

class CStatusBar;
class CWinApp;

class CFrameWnd : public QMainWindow {
  Q_OBJECT

 public:
  explicit CFrameWnd(CWinApp& app, QWidget* parent = nullptr);
  ~CFrameWnd() override;


  // --- Command routing ------------------------------------------------------------------
  virtual CommandTarget* ActiveViewTarget() const { return nullptr; }
  virtual CommandTarget* ActiveDocumentTarget() const { return nullptr; }
  // The derived frame's own table; the framework's frame commands come after it.
  virtual CommandTarget* FrameTarget() { return nullptr; }
  const CommandRouter& Router() const { return router_; }
  // What a menu item, a toolbar button or a key does: runs the command if it is enabled.
  bool OnCommand(uint32_t id) { return router_.Execute(id); }

  // --- Resources ------------------------------------------------------------------------
  // The menu bar from the table; each item an action that sends its command.
  bool LoadMenu(std::span<const MenuEntry> menu);
  // Keys that send commands; they go through the same enabling as the menu.
  bool LoadAccelTable(std::span<const AcceleratorEntry> keys);
  // The action of id: the menu item's when there is one, else a new one (for a toolbar).
  QAction* CommandAction(uint32_t id);
  std::vector<QAction*> ActionsOf(uint32_t id) const;
  // The enabling pass that runs before a menu opens; the recent files are listed first.
  void UpdateMenuCmdUI(QMenu& menu);
  // Bars are found by their ids, as ID_VIEW_TOOLBAR and ID_VIEW_STATUS_BAR name them.
  void RegisterControlBar(uint32_t id, QWidget* bar);
  QWidget* GetControlBar(uint32_t id) const;
  CStatusBar* MessageBar() const;

  // --- Status ---------------------------------------------------------------------------
  virtual void SetMessageText(const std::string& text);

  // --- Idle -----------------------------------------------------------------------------
  // Toolbar buttons and the lock-key indicators follow the current state.
  virtual void OnIdleUpdateCmdUI();

  // --- Caption --------------------------------------------------------------------------
  // The document's title (its file name), or "" for none.
  void SetDocumentTitle(const std::string& title);
  void OnUpdateFrameTitle();

  // --- Showing --------------------------------------------------------------------------
  // Shows the frame maximised and brings it to the front, whatever state it was in.
  virtual void ActivateFrame();

  // --- Drops ----------------------------------------------------------------------------
  void DragAcceptFiles(bool accept) { setAcceptDrops(accept); }
  // The local files of a drop, in drop order.
  virtual void OnDropFiles(const std::vector<std::string>& paths);

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  class FrameworkCommands;

  QAction* MakeAction(uint32_t id, const QString& text, QObject* parent);
  QMenu* BuildPopup(const MenuEntry& popup, QWidget* parent);
  void UpdateRecentFileItems(QMenu& menu);
  void Remaximize();

  CWinApp& app_;
  std::unique_ptr<FrameworkCommands> frameworkCommands_;
  CommandRouter router_;
  std::multimap<uint32_t, QAction*> actions_;
  std::vector<QAction*> recentExtras_;  // recent files 2 to 4, made as the menu opens
  std::map<uint32_t, QWidget*> controlBars_;
  std::string documentTitle_;
  QElapsedTimer lastRemaximize_;
};

}  // namespace glyph
