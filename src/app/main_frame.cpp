/*
 * Assembles the main window and passes what happens in it on to the view and its document.
 * OnCreate loads the menu and keys, then makes the toolbar and status bar; SetView supplies the
 * view afterwards. Until then view_ is null, so there is no active document and dropped files are
 * ignored.
 */
#include "app/main_frame.h"

#include "app/app_resources.h"
#include "app/glyphcrate_app.h"
#include "app/program_art.h"
#include "app/resource.h"
#include "document/glyphcrate_doc.h"
#include "commands/command_ids.h"
#include "framework/shell_execute.h"
#include "framework/status_bar.h"
#include "framework/tool_bar.h"
#include "win32/files/data_folder.h"
#include "view/glyphcrate_view.h"

namespace glyph {
namespace {

// The size of one button's picture; the 48 x 15 toolbar strip divides into three of them.
constexpr QSize kButtonSize(16, 15);

}  // namespace

CMainFrame::CMainFrame(CWinApp& app) : CFrameWnd(app) {}

CMainFrame::~CMainFrame() = default;

void CMainFrame::PreCreateWindow() { setWindowState(windowState() | Qt::WindowMaximized); }

int CMainFrame::OnCreate() {
  // The first step that fails ends the set-up with -1, and CGlyphcrateDocTemplate::Create answers
  // that by destroying the frame.
  if (!LoadMenu(MainMenu()) || !LoadAccelTable(MainAccelerators())) return -1;

  toolBar = new CToolBar(this);
  toolBar->setObjectName(QStringLiteral("toolBar"));
  if (!toolBar->LoadToolBar(LoadToolbarBitmap(), kButtonSize, MainToolbarButtons(),
                            [this](uint32_t id) { return CommandAction(id); })) {
    return -1;
  }
  addToolBar(Qt::TopToolBarArea, toolBar);
  RegisterControlBar(res::AFX_IDW_TOOLBAR, toolBar);

  statusBar = new CStatusBar(this);
  statusBar->setObjectName(QStringLiteral("statusBar"));
  if (!statusBar->SetIndicators(MainIndicators(), AppStrings())) return -1;
  setStatusBar(statusBar);
  RegisterControlBar(res::AFX_IDW_STATUS_BAR, statusBar);
  statusBar->SetMessageText(QString::fromStdString(AppStrings().Load(res::AFX_IDS_IDLEMESSAGE)));

  setWindowIcon(LoadProgramIcon());
  return 0;
}

void CMainFrame::SetView(CGlyphcrateView* view) {
  view_ = view;
  // The frame takes ownership of the view here, so view_ is a borrowed pointer that must not be
  // deleted separately.
  setCentralWidget(view);
}

CGlyphcrateDoc* CMainFrame::GetActiveDocument() const {
  return view_ != nullptr ? &view_->GetDocument() : nullptr;
}

CommandTarget* CMainFrame::ActiveViewTarget() const { return view_; }

CommandTarget* CMainFrame::ActiveDocumentTarget() const { return GetActiveDocument(); }

void CMainFrame::SetMessageText(const std::string& utf8) { CFrameWnd::SetMessageText(utf8); }

void CMainFrame::SetPaneText(int pane, const std::string& utf8) {
  // The bar does not exist until OnCreate makes it; a pane text sent earlier is dropped.
  if (statusBar != nullptr) statusBar->SetPaneText(pane, QString::fromStdString(utf8));
}

void CMainFrame::OnHelpReadme() { ShellExecute(ProgramDataFolder() + "/Readme.rtf"); }

void CMainFrame::OnDropFiles(const std::vector<std::string>& paths) {
  if (CGlyphcrateDoc* document = GetActiveDocument()) document->LoadDroppedFiles(paths);
}

std::span<const CommandEntry<CMainFrame>> CMainFrame::CommandTable() {
  // Static because the returned span only refers to the array, which has to outlive the call.
  static const CommandEntry<CMainFrame> table[] = {
      {cmd::ID_HELP_README, &CMainFrame::OnHelpReadme, nullptr},
  };
  return table;
}

}  // namespace glyph
