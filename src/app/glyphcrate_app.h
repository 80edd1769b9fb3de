#pragma once
// The application: start-up (settings key, four recent files, the program's folder, the one
// document template, the command line), idle time that keeps the status text current, and
// the About command.
#include <span>
#include <string>

#include "commands/command_target.h"
#include "framework/win_app.h"

namespace glyph {

class CMainFrame;

// The folder of the program's executable, with a final '/'. Filled by InitInstance.
extern std::string programFolder;

inline constexpr const char* kRegistryKey = "Local AppWizard-Generated Applications";
inline constexpr int kRecentFileCount = 4;
// The window's English texts, in the program's data folder.
inline constexpr const char* kEnglishCatalogue = "translations/glyphcrate_en.qm";

class CGlyphcrateApp : public CWinApp, public CommandMap<CGlyphcrateApp> {
 public:
  CGlyphcrateApp();
  ~CGlyphcrateApp() override;

  bool InitInstance() override;
  // The active view's status text, on every idle call, then the framework's idle work.
  bool OnIdle(long count) override;
  CommandTarget* AppTarget() override { return this; }
  // translations/glyphcrate_en.qm of the program's data folder.
  std::string EnglishCatalogue() const override;

  void OnAppAbout();
  CMainFrame* MainFrame() const;

  static std::span<const CommandEntry<CGlyphcrateApp>> CommandTable();
};

}  // namespace glyph
