#include "framework/win_app.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>
#include <QWindow>

#include "commands/standard_command_ids.h"
#include "framework/frame_wnd.h"
#include "framework/idle_processor.h"

namespace glyph {
namespace {

constexpr uint32_t kRecentFileIds = 4;  // ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE4

bool IsRecentFileId(uint32_t id) {
  return id >= cmd::ID_FILE_MRU_FILE1 && id < cmd::ID_FILE_MRU_FILE1 + kRecentFileIds;
}

}  // namespace

// Exit and the recent files: the framework's part of the application's command table.
class CWinApp::FrameworkCommands : public CommandTarget {
 public:
  explicit FrameworkCommands(CWinApp& app) : app_(app) {}

  bool OnCmdMsg(uint32_t id) override {
    if (id == cmd::ID_APP_EXIT) {
      app_.OnAppExit();
      return true;
    }
    if (IsRecentFileId(id)) {
      app_.OnOpenRecentFile(static_cast<int>(id - cmd::ID_FILE_MRU_FILE1));
      return true;
    }
    return false;
  }
  bool OnUpdateCmdUI(uint32_t id, CmdUI& ui) override {
    if (id == cmd::ID_APP_EXIT) {
      ui.Enable(true);
      return true;
    }
    if (IsRecentFileId(id)) {
      // The first entry stands greyed for the whole list while the list is empty.
      const RecentFileList* list = app_.GetRecentFileList();
      ui.Enable(list != nullptr && static_cast<int>(id - cmd::ID_FILE_MRU_FILE1) < list->Count());
      return true;
    }
    return false;
  }

 private:
  CWinApp& app_;
};

CWinApp::CWinApp(const StringTable& strings, uint32_t titleStringId)
    : strings_(strings),
      appName_(strings.Load(titleStringId)),
      frameworkCommands_(std::make_unique<FrameworkCommands>(*this)) {
  // Message boxes without a caption of their own show this title.
  QCoreApplication::setApplicationName(QString::fromStdString(appName_));
}

CWinApp::~CWinApp() { docTemplate_.reset(); }

CommandTarget& CWinApp::FrameworkTarget() { return *frameworkCommands_; }

int CWinApp::ExitInstance() {
  SaveStdProfileSettings();
  // Windows go before the application object of Qt does.
  docTemplate_.reset();
  return 0;
}

bool CWinApp::OnIdle(long count) {
  if (count <= 0) {
    if (CFrameWnd* frame = GetMainWnd()) frame->OnIdleUpdateCmdUI();
  }
  // Not while the main window waits to be put on the screen: its first paint comes first,
  // and then whatever that paint has left to do now.
  if (recentFilesUnsaved_) {
    CFrameWnd* frame = GetMainWnd();
    const QWindow* window = frame != nullptr ? frame->windowHandle() : nullptr;
    if (frame == nullptr || !frame->isVisible()) {
      SaveStdProfileSettings();
    } else if (window != nullptr && window->isExposed()) {
      QTimer::singleShot(0, frame, [this] {
        if (recentFilesUnsaved_) SaveStdProfileSettings();
      });
    }
  }
  return false;
}

CommandLineInfo CWinApp::ParseCommandLine() const {
  CommandLineInfo info;
  bool options = true;
  for (const std::string& argument : arguments_) {
    if (options && argument == "--") {
      options = false;
      continue;
    }
    if (options && argument.size() > 1 && argument.front() == '-') continue;
    info.shellCommand = CommandLineInfo::Shell::FileOpen;
    info.fileName = argument;
    break;
  }
  return info;
}

bool CWinApp::ProcessShellCommand(const CommandLineInfo& info) {
  if (!docTemplate_) return false;
  if (info.shellCommand == CommandLineInfo::Shell::FileOpen) {
    return docTemplate_->OpenDocumentFile(info.fileName, false);
  }
  return docTemplate_->OpenDocumentFile(std::nullopt, false);
}

int CWinApp::Run() {
  IdleProcessor idle([this] { OnIdle(0); });
  return QApplication::exec();
}

std::unique_ptr<QSettings> CWinApp::OpenProfile() const {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                     QString::fromStdString(registryKey_), QString::fromStdString(appName_));
}

void CWinApp::LoadStdProfileSettings(int mruSize) {
  recentFiles_ = std::make_unique<RecentFileList>("Recent File List", "File", mruSize);
  std::unique_ptr<QSettings> profile = OpenProfile();
  recentFiles_->ReadList(*profile);
}

void CWinApp::SaveStdProfileSettings() {
  if (!recentFiles_) return;
  std::unique_ptr<QSettings> profile = OpenProfile();
  recentFiles_->WriteList(*profile);
  recentFilesUnsaved_ = false;
}

void CWinApp::AddToRecentFileList(const std::string& path) {
  if (!recentFiles_ || path.empty()) return;
  recentFiles_->Add(QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString());
  // Written at the next idle time as well as at exit, so that a crash does not lose it.
  recentFilesUnsaved_ = true;
}

bool CWinApp::OpenDocumentFile(const std::string& path) {
  return docTemplate_ && docTemplate_->OpenDocumentFile(path, true);
}

void CWinApp::OnFileNew() {
  if (docTemplate_) docTemplate_->OpenDocumentFile(std::nullopt, true);
}

void CWinApp::OnFileOpen() {
  const QString path = QFileDialog::getOpenFileName(GetMainWnd());
  if (!path.isEmpty()) OpenDocumentFile(path.toStdString());
}

void CWinApp::OnAppExit() {
  if (CFrameWnd* frame = GetMainWnd()) frame->close();
}

void CWinApp::OnOpenRecentFile(int index) {
  if (!recentFiles_ || index < 0 || index >= recentFiles_->Count()) return;
  const std::string path = (*recentFiles_)[index];
  if (!OpenDocumentFile(path)) {
    recentFiles_->Remove(index);
    SaveStdProfileSettings();
  }
}

}  // namespace glyph
