#include "app/glyphcrate_app.h"

#include <QCoreApplication>

#include "app/about_dlg.h"
#include "app/app_resources.h"
#include "app/glyphcrate_doc_template.h"
#include "app/main_frame.h"
#include "app/resource.h"
#include "commands/command_ids.h"
#include "view/glyphcrate_view.h"
#include "win32/files/data_folder.h"

namespace glyph {

std::string programFolder;

CGlyphcrateApp::CGlyphcrateApp() : CWinApp(AppStrings(), res::AFX_IDS_APP_TITLE) {}

CGlyphcrateApp::~CGlyphcrateApp() = default;

bool CGlyphcrateApp::InitInstance() {
  SetRegistryKey(kRegistryKey);
  LoadStdProfileSettings(kRecentFileCount);
  programFolder = QCoreApplication::applicationDirPath().toStdString() + '/';
  AddDocTemplate(std::make_unique<CGlyphcrateDocTemplate>(*this));
  // With a file named, it is loaded before the window is first shown; a file that cannot
  // be opened ends the program after the document's message.
  if (!ProcessShellCommand(ParseCommandLine())) return false;
  CMainFrame* frame = MainFrame();
  frame->DragAcceptFiles(true);
  frame->ActivateFrame();
  frame->OnUpdateFrameTitle();
  return true;
}

std::string CGlyphcrateApp::EnglishCatalogue() const { return ProgramDataFolder() + '/' + kEnglishCatalogue; }

bool CGlyphcrateApp::OnIdle(long count) {
  if (CMainFrame* frame = MainFrame()) {
    if (CGlyphcrateView* view = frame->GetActiveView()) view->UpdateStatusText();
  }
  return CWinApp::OnIdle(count);
}

void CGlyphcrateApp::OnAppAbout() {
  CAboutDlg about(MainFrame());
  about.exec();
}

CMainFrame* CGlyphcrateApp::MainFrame() const { return static_cast<CMainFrame*>(GetMainWnd()); }

std::span<const CommandEntry<CGlyphcrateApp>> CGlyphcrateApp::CommandTable() {
  using A = CGlyphcrateApp;
  static const CommandEntry<A> table[] = {
      {cmd::ID_APP_ABOUT, &A::OnAppAbout, nullptr},
      // The framework's own: the document's ID_FILE_OPEN comes first in the routing.
      {cmd::ID_FILE_NEW, &A::OnFileNew, nullptr},
      {cmd::ID_FILE_OPEN, &A::OnFileOpen, nullptr},
  };
  return table;
}

}  // namespace glyph
