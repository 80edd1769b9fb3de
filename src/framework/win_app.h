#pragma once
// The application object: start-up, the event loop with its idle time, the per-user
// settings with the recent-file list, the document template, and the framework's own
// application commands (exit, the recent files, new, open).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/command_target.h"
#include "framework/doc_template.h"
#include "framework/recent_file_list.h"
#include "framework/resource_tables.h"

class QSettings;

namespace glyph {

class CFrameWnd;

// What the command line asks for: a new, empty document, or one file to open.
struct CommandLineInfo {
  enum class Shell : uint8_t { FileNew, FileOpen };
  Shell shellCommand = Shell::FileNew;
  std::string fileName;
};

class CWinApp {
 public:
  // The title (string AFX_IDS_APP_TITLE) names the program in captions and message boxes.
  CWinApp(const StringTable& strings, uint32_t titleStringId);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual bool InitInstance() = 0;
  // Writes the recent-file list back and closes the document, frame and view.
  virtual int ExitInstance();
  // Runs whenever the event loop is about to wait: the main frame's toolbar and indicators
  // follow the state. True when more idle calls are wanted.
  virtual bool OnIdle(long count);
  // The derived application's own command table; the framework's commands come after it.
  virtual CommandTarget* AppTarget() { return nullptr; }
  CommandTarget& FrameworkTarget();

  // The .qm file of the window's English texts, chosen for a locale that is neither Chinese
  // nor C/POSIX; none: the window speaks only its own texts.
  virtual std::string EnglishCatalogue() const { return {}; }

  const std::string& AppName() const { return appName_; }
  const StringTable& Strings() const { return strings_; }

  // --- Start-up -------------------------------------------------------------------------
  // The program's arguments, without the program's own name.
  void SetCommandLine(std::vector<std::string> arguments) { arguments_ = std::move(arguments); }
  // The first argument that is not an option ("-..."; "--" ends the options) is the file.
  CommandLineInfo ParseCommandLine() const;
  // Creates the document, frame and view and opens the file, if one is named.
  bool ProcessShellCommand(const CommandLineInfo& info);
  // The event loop, with idle processing; returns when the main window has closed.
  int Run();

  // --- Settings -------------------------------------------------------------------------
  // Settings are kept per user under this organisation name and the program's title.
  void SetRegistryKey(const std::string& key) { registryKey_ = key; }
  const std::string& RegistryKey() const { return registryKey_; }
  std::unique_ptr<QSettings> OpenProfile() const;
  // Reads the recent-file list, with room for mruSize files.
  void LoadStdProfileSettings(int mruSize);
  void SaveStdProfileSettings();
  // The path (made absolute) at the head of the list, which is written back at the next
  // idle time once the main window is on the screen: a file opened at start-up is shown
  // before the settings file is written, and a crash soon after still keeps it.
  void AddToRecentFileList(const std::string& path);
  // True while the list holds a change that is not written yet.
  bool RecentFilesUnsaved() const { return recentFilesUnsaved_; }
  RecentFileList* GetRecentFileList() const { return recentFiles_.get(); }

  // --- Documents ------------------------------------------------------------------------
  void AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate) { docTemplate_ = std::move(docTemplate); }
  CDocTemplate* GetDocTemplate() const { return docTemplate_.get(); }
  CFrameWnd* GetMainWnd() const { return docTemplate_ ? docTemplate_->GetFrame() : nullptr; }
  bool OpenDocumentFile(const std::string& path);

  // --- The framework's handlers ---------------------------------------------------------
  void OnFileNew();
  void OnFileOpen();
  void OnAppExit();
  // Opens recent file index; a file that cannot be opened leaves the list.
  void OnOpenRecentFile(int index);

 private:
  class FrameworkCommands;

  const StringTable& strings_;
  std::string appName_;
  std::string registryKey_;
  std::vector<std::string> arguments_;
  std::unique_ptr<RecentFileList> recentFiles_;
  bool recentFilesUnsaved_ = false;
  std::unique_ptr<CDocTemplate> docTemplate_;
  std::unique_ptr<FrameworkCommands> frameworkCommands_;
};

}  // namespace glyph
