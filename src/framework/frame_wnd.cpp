/*
 * Joins menus, keys and toolbar buttons to one command router by numeric id. MakeAction stores the
 * id on each action and lists the action in actions_; a trigger then goes through OnCommand to the
 * router, while the update passes read the id back and let the router set the action's state.
 * Menus are refreshed as they open, visible toolbars and lock-key panes at idle. The window events
 * below keep the frame maximised, show prompts in the status bar and hand dropped files to
 * OnDropFiles.
 */
#include "framework/frame_wnd.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>

#include "commands/standard_command_ids.h"
#include "framework/action_cmd_ui.h"
#include "framework/lock_keys.h"
#include "framework/recent_file_list.h"
#include "framework/status_bar.h"
#include "framework/win_app.h"

namespace glyph {
namespace {

constexpr const char* kCommandId = "commandId";
constexpr const char* kPlaceholderText = "placeholderText";
// A window manager that will not maximise must not make the frame ask again and again.
constexpr qint64 kRemaximizeQuietMs = 500;

uint32_t CommandIdOf(const QAction* action) {
  // An action that never received the property also gives 0, so 0 means "no command" to the update
  // passes.
  return action->isSeparator() || action->menu() != nullptr ? 0 : action->property(kCommandId).toUInt();
}

std::vector<std::string> LocalFiles(const QMimeData* data) {
  std::vector<std::string> paths;
  if (data == nullptr || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    // Other URLs are skipped, so a mixed drop keeps just its local files and a purely remote one
    // gives an empty list.
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  }
  return paths;
}

}  // namespace

// The framework's own frame commands: showing and hiding the bars.
class CFrameWnd::FrameworkCommands : public CommandTarget {
 public:
  explicit FrameworkCommands(CFrameWnd& frame) : frame_(frame) {}

  bool OnCmdMsg(uint32_t id) override {
    QWidget* bar = BarFor(id);
    if (bar == nullptr) return false;
    // isHidden rather than !isVisible: a bar inside a frame not yet shown is invisible without
    // having been hidden itself.
    bar->setVisible(bar->isHidden());
    return true;
  }
  bool OnUpdateCmdUI(uint32_t id, CmdUI& ui) override {
    if (id != cmd::ID_VIEW_TOOLBAR && id != cmd::ID_VIEW_STATUS_BAR) return false;
    QWidget* bar = frame_.GetControlBar(id);
    // A bar that was not registered leaves its menu item disabled and unchecked.
    ui.Enable(bar != nullptr);
    ui.SetCheck(bar != nullptr && !bar->isHidden() ? 1 : 0);
    return true;
  }

 private:
  QWidget* BarFor(uint32_t id) const {
    if (id != cmd::ID_VIEW_TOOLBAR && id != cmd::ID_VIEW_STATUS_BAR) return nullptr;
    return frame_.GetControlBar(id);
  }

  CFrameWnd& frame_;
};

CFrameWnd::CFrameWnd(CWinApp& app, QWidget* parent)
    : QMainWindow(parent),
      app_(app),
      frameworkCommands_(std::make_unique<FrameworkCommands>(*this)),
      router_([this] {
        // The targets are collected when this function is called, so they follow the view and
        // document active at that moment. Entries are null where the frame has no such target.
        return std::vector<CommandTarget*>{ActiveViewTarget(), ActiveDocumentTarget(),
                                           FrameTarget(),      frameworkCommands_.get(),
                                           app_.AppTarget(),   &app_.FrameworkTarget()};
      }) {
  setWindowTitle(QString::fromStdString(app_.AppName()));
}

// Defined here because the unique_ptr needs the complete FrameworkCommands to delete it.
CFrameWnd::~CFrameWnd() = default;

QAction* CFrameWnd::MakeAction(uint32_t id, const QString& text, QObject* parent) {
  auto* action = new QAction(text, parent);
  action->setProperty(kCommandId, id);
  const StringTable& strings = app_.Strings();
  action->setStatusTip(QString::fromStdString(strings.Prompt(id)));
  const std::string tooltip = strings.Tooltip(id);
  if (!tooltip.empty()) action->setToolTip(QString::fromStdString(tooltip));
  connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
  // A multimap, since several actions may carry the same id. The pointers are not owned here:
  // parent deletes the action, and whoever deletes one earlier must also take it out of actions_.
  actions_.emplace(id, action);
  return action;
}

QMenu* CFrameWnd::BuildPopup(const MenuEntry& popup, QWidget* parent) {
  auto* menu = new QMenu(MenuText(popup.text), parent);
  for (const MenuEntry& entry : popup.items) {
    switch (entry.kind) {
      case MenuEntryKind::Separator:
        menu->addSeparator();
        break;
      case MenuEntryKind::Popup:
        // The recursion gives each submenu its own aboutToShow pass, which is why UpdateMenuCmdUI
        // can skip submenu entries.
        menu->addMenu(BuildPopup(entry, menu));
        break;
      case MenuEntryKind::Item: {
        QAction* action = MakeAction(entry.id, MenuText(entry.text), menu);
        // Keeps the table's text, because the first recent-file item is overwritten with a file
        // name and needs it back when the list is empty.
        action->setProperty(kPlaceholderText, action->text());
        action->setEnabled(!entry.grayed);
        menu->addAction(action);
        break;
      }
    }
  }
  connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenuCmdUI(*menu); });
  // A prompt never outlives its menu.
  connect(menu, &QMenu::aboutToHide, this, [this] {
    if (CStatusBar* bar = MessageBar()) bar->ShowPrompt(QString());
  });
  return menu;
}

bool CFrameWnd::LoadMenu(std::span<const MenuEntry> menu) {
  // Loaded once, when the frame is created.
  if (menu.empty()) return false;
  QMenuBar* bar = menuBar();
  for (const MenuEntry& entry : menu) {
    if (entry.kind == MenuEntryKind::Popup) {
      bar->addMenu(BuildPopup(entry, bar));
    } else if (entry.kind == MenuEntryKind::Item) {
      bar->addAction(MakeAction(entry.id, MenuText(entry.text), bar));
    }
  }
  return true;
}

bool CFrameWnd::LoadAccelTable(std::span<const AcceleratorEntry> keys) {
  for (const AcceleratorEntry& key : keys) {
    const QKeySequence sequence(QString::fromUtf8(key.key), QKeySequence::PortableText);
    // Stops at the first empty sequence; shortcuts made before it stay installed.
    if (sequence.isEmpty()) return false;
    auto* shortcut = new QShortcut(sequence, this);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setProperty(kCommandId, key.id);
    const uint32_t id = key.id;
    connect(shortcut, &QShortcut::activated, this, [this, id] { OnCommand(id); });
  }
  return true;
}

QAction* CFrameWnd::CommandAction(uint32_t id) {
  const auto found = actions_.find(id);
  if (found != actions_.end()) return found->second;
  // The new action is listed too, so a later call for the same id finds it. Load the menu before
  // asking for toolbar actions, otherwise the button and the menu item become two separate
  // actions.
  return MakeAction(id, QString(), this);
}

std::vector<QAction*> CFrameWnd::ActionsOf(uint32_t id) const {
  std::vector<QAction*> found;
  const auto [first, last] = actions_.equal_range(id);
  for (auto it = first; it != last; ++it) found.push_back(it->second);
  return found;
}

void CFrameWnd::UpdateMenuCmdUI(QMenu& menu) {
  // Must come first: it adds and deletes actions, and the new ones have to be in menu.actions() to
  // get their state below.
  UpdateRecentFileItems(menu);
  for (QAction* action : menu.actions()) {
    const uint32_t id = CommandIdOf(action);
    if (id == 0) continue;  // separators and submenus keep their state
    ActionCmdUI ui(*action);
    router_.UpdateCmdUI(id, ui);
  }
}

void CFrameWnd::UpdateRecentFileItems(QMenu& menu) {
  QAction* first = nullptr;
  for (QAction* action : menu.actions()) {
    if (CommandIdOf(action) == cmd::ID_FILE_MRU_FILE1) first = action;
  }
  // Menus without the first recent-file item are left alone, so opening one does not disturb the
  // extras of another.
  if (first == nullptr) return;
  for (QAction* extra : recentExtras_) {
    // Removed from actions_ before the delete, or CommandAction and ActionsOf could return a
    // dangling pointer. Deleting the action also takes it out of the menu.
    std::erase_if(actions_, [extra](const auto& entry) { return entry.second == extra; });
    delete extra;
  }
  recentExtras_.clear();
  const RecentFileList* list = app_.GetRecentFileList();
  if (list == nullptr || list->Count() == 0) {
    first->setText(first->property(kPlaceholderText).toString());
    return;
  }
  first->setText(QString::fromStdString(list->MenuText(0)));
  const QList<QAction*> items = menu.actions();
  const qsizetype at = items.indexOf(first);
  // The item after the first serves as a fixed insertion point, so inserting files 2 and 3 before
  // it in turn keeps them in order. Null, when the first item is the last in the menu, appends
  // instead.
  QAction* before = at + 1 < items.size() ? items[at + 1] : nullptr;
  // Index 0 is the existing item. With Count() 3 and Size() 4, i runs over 1 and 2, giving
  // ID_FILE_MRU_FILE1 + 1 and + 2.
  for (int i = 1; i < list->Count() && i < list->Size(); ++i) {
    const auto id = static_cast<uint32_t>(cmd::ID_FILE_MRU_FILE1 + static_cast<uint32_t>(i));
    QAction* item = MakeAction(id, QString::fromStdString(list->MenuText(i)), &menu);
    menu.insertAction(before, item);
    recentExtras_.push_back(item);
  }
}

// Stores the pointer without taking ownership; registering an id again replaces its bar.
void CFrameWnd::RegisterControlBar(uint32_t id, QWidget* bar) { controlBars_[id] = bar; }

QWidget* CFrameWnd::GetControlBar(uint32_t id) const {
  const auto found = controlBars_.find(id);
  return found != controlBars_.end() ? found->second : nullptr;
}

CStatusBar* CFrameWnd::MessageBar() const {
  // Null when no bar is registered or it is of another class, so callers test the result.
  return qobject_cast<CStatusBar*>(GetControlBar(cmd::ID_VIEW_STATUS_BAR));
}

void CFrameWnd::SetMessageText(const std::string& text) {
  if (CStatusBar* bar = MessageBar()) bar->SetMessageText(QString::fromStdString(text));
}

void CFrameWnd::OnIdleUpdateCmdUI() {
  for (const auto& [id, widget] : controlBars_) {
    auto* toolBar = qobject_cast<QToolBar*>(widget);
    // A hidden toolbar is skipped; its buttons catch up at the first idle pass after it is shown.
    if (toolBar == nullptr || toolBar->isHidden()) continue;
    for (QAction* action : toolBar->actions()) {
      const uint32_t command = CommandIdOf(action);
      if (command == 0) continue;
      ActionCmdUI ui(*action);
      router_.UpdateCmdUI(command, ui);
    }
  }
  CStatusBar* bar = MessageBar();
  if (bar == nullptr) return;
  // When the lock state cannot be queried, the three indicators are blanked as if off.
  const std::optional<LockKeys> keys = QueryLockKeys();
  const std::pair<uint32_t, bool> indicators[] = {
      {cmd::ID_INDICATOR_CAPS, keys && keys->caps},
      {cmd::ID_INDICATOR_NUM, keys && keys->num},
      {cmd::ID_INDICATOR_SCRL, keys && keys->scroll},
  };
  for (const auto& [id, on] : indicators) {
    const int index = bar->CommandToIndex(id);
    // A negative index means the status bar has no pane for that indicator.
    if (index >= 0) bar->SetPaneText(index, on ? QString::fromStdString(app_.Strings().Load(id)) : QString());
  }
}

void CFrameWnd::SetDocumentTitle(const std::string& title) {
  documentTitle_ = title;
  OnUpdateFrameTitle();
}

void CFrameWnd::OnUpdateFrameTitle() {
  QString caption = QString::fromStdString(app_.AppName());
  if (!documentTitle_.empty())
    caption = QString::fromStdString(documentTitle_) + QStringLiteral(" - ") + caption;
  // "[*]" would be taken for Qt's modified mark.
  caption.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  setWindowTitle(caption);
}

void CFrameWnd::ActivateFrame() {
  if (!isVisible() || !isMaximized()) {
    // Without a window manager nobody else would give the frame the screen's size.
    if (QScreen* shown = screen()) setGeometry(shown->availableGeometry());
  }
  showMaximized();
  raise();
  activateWindow();
}

void CFrameWnd::Remaximize() {
  // A minimised or full-screen frame is left as it is. The state is checked here again because the
  // call from changeEvent arrives later, when it may have changed.
  if (!isVisible() || isMaximized() || isMinimized() || isFullScreen()) return;
  // An attempt 200 ms after the last one is dropped, one after 600 ms goes through. Dropped
  // attempts do not restart the clock.
  if (lastRemaximize_.isValid() && lastRemaximize_.elapsed() < kRemaximizeQuietMs) return;
  lastRemaximize_.start();
  showMaximized();
}

// Does nothing by default; a derived frame overrides it to open the files.
void CFrameWnd::OnDropFiles(const std::vector<std::string>&) {}

bool CFrameWnd::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::StatusTip:
      if (CStatusBar* bar = MessageBar()) bar->ShowPrompt(static_cast<QStatusTipEvent*>(event)->tip());
      // Ends here, since QMainWindow would otherwise handle the status tip itself.
      return true;
    case QEvent::WindowActivate:
      Remaximize();
      break;
    default:
      break;
  }
  return QMainWindow::event(event);
}

void CFrameWnd::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The frame is always shown maximised, also after the user restored it.
  if (event->type() == QEvent::WindowStateChange && isVisible() &&
      (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) == 0) {
    // Deferred to the event loop so that the window state is not changed again from inside its own
    // change event.
    QTimer::singleShot(0, this, [this] { Remaximize(); });
  }
}

void CFrameWnd::dragEnterEvent(QDragEnterEvent* event) {
  if (!LocalFiles(event->mimeData()).empty()) {
    // Without acceptance here Qt sends neither the move events nor the drop.
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void CFrameWnd::dragMoveEvent(QDragMoveEvent* event) {
  if (!LocalFiles(event->mimeData()).empty()) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void CFrameWnd::dropEvent(QDropEvent* event) {
  // Copied out now because the mime data belongs to the drag and cannot be relied on once this
  // handler returns. The queued call owns the copy, and Qt discards the call if the frame is
  // destroyed first.
  std::vector<std::string> paths = LocalFiles(event->mimeData());
  if (paths.empty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  // Loaded once the drop is over, so that the program the files came from is not kept
  // waiting while they load or while the user answers a question.
  QMetaObject::invokeMethod(
      this, [this, paths = std::move(paths)] { OnDropFiles(paths); }, Qt::QueuedConnection);
}

}  // namespace glyph
