#pragma once
// The whole program in an offscreen window: a fresh application object started with the
// given arguments, per-user settings in a temporary folder, message boxes answered by a
// script, and the desktop's opener replaced by a recorder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QUrl>
#include <memory>
#include <string>
#include <vector>

#include "app/glyphcrate_app.h"
#include "app/glyphcrate_doc_template.h"
#include "app/main_frame.h"
#include "document/document_ui.h"
#include "document/glyphcrate_doc.h"
#include "framework/shell_execute.h"
#include "support/temp_dir.h"
#include "view/glyphcrate_view.h"
#include "view/view_fixture.h"

class QMessageBox;

namespace glyph::test {

// The settings folder of the whole test process (XDG_CONFIG_HOME and QSettings' path).
const std::filesystem::path& SettingsFolder();
// Empties it, so that a test starts without recent files.
void ClearSettings();

// The sample module of the build: the project's own art.
std::string SampleModule();

// Answers every message box that opens while it lives, and records their texts.
class MessageBoxAnswerer {
 public:
  explicit MessageBoxAnswerer(MessageAnswer answer = MessageAnswer::No);
  ~MessageBoxAnswerer();
  std::vector<std::string> texts;
  std::vector<std::string> titles;

 private:
  class Watcher;
  std::unique_ptr<Watcher> watcher_;
};

// Records what the program hands to the desktop to open.
struct OpenedUrls {
  OpenedUrls()
      : scope([this](const QUrl& url) {
          urls.push_back(url);
          return true;
        }) {}
  std::vector<QUrl> urls;
  ScopedShellOpener scope;
};

class ShellTest : public ::testing::Test {
 protected:
  ShellTest();
  ~ShellTest() override;

  // A new application object, started with arguments. The result of InitInstance.
  bool Start(std::vector<std::string> arguments = {});
  // Runs the application's idle work once, as the event loop does before it waits.
  void Idle();
  // The application's end: settings written, windows and document gone.
  void Exit();

  CMainFrame* Frame() const;
  CGlyphcrateDoc* Doc() const;
  CGlyphcrateView* View() const;

  size_t liveAtStart;
  std::unique_ptr<CGlyphcrateApp> app;
  bool exited = false;
};

}  // namespace glyph::test
