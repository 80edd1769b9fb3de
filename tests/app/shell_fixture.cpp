/*
 * Runs one application object per test and checks that its handles are released at the end. The
 * settings location is redirected once per process and emptied before each test. The live object
 * count is taken first of all and compared after Exit, so a test must not keep handles beyond its
 * body. Message boxes block the code that opens them, so a timer running inside their event loop
 * finds and answers them.
 */
#include "shell_fixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <cstdlib>

#include "framework/application_font.h"
#include "win32/images/image_handles.h"
#include "view/view_fixture.h"

namespace glyph::test {
namespace {

// Before any test: no test may read or write the real user's settings.
class SettingsSandbox : public ::testing::Environment {
 public:
  void SetUp() override { SettingsFolder(); }
};

// The registration runs during static initialisation, before the tests start. GoogleTest owns the
// environment, so the pointer is not deleted here.
[[maybe_unused]] ::testing::Environment* const kSandbox =
    ::testing::AddGlobalTestEnvironment(new SettingsSandbox);

}  // namespace

const std::filesystem::path& SettingsFolder() {
  static const TempDir folder;
  // A static initialiser, so the redirection happens once however often the function is called. It
  // needs folder, which is therefore declared first.
  static const bool redirected = [] {
    const std::string path = folder.path().string();
    setenv("XDG_CONFIG_HOME", path.c_str(), 1);
    // QSettings keeps a separate path for each format, so both are set.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
      QSettings::setPath(format, QSettings::UserScope, QString::fromStdString(path));
    }
    return true;
  }();
  (void)redirected;
  return folder.path();
}

void ClearSettings() {
  // Errors are swallowed: a folder that cannot be read simply gives no entries.
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(SettingsFolder(), ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

std::string SampleModule() { return (binaryDir() / "data" / "SHELL32.dll").string(); }

// The owner declares watcher_ after texts and titles, so the timer is destroyed before the vectors
// it fills.
class MessageBoxAnswerer::Watcher {
 public:
  Watcher(MessageBoxAnswerer& owner, MessageAnswer answer) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [&owner, answer] {
      // Other modal dialogs fail this cast and are left for the test to handle.
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      owner.texts.push_back(box->text().toStdString());
      owner.titles.push_back(box->windowTitle().toStdString());
      QAbstractButton* button = box->button(answer == MessageAnswer::Yes  ? QMessageBox::Yes
                                            : answer == MessageAnswer::No ? QMessageBox::No
                                                                          : QMessageBox::Ok);
      // Not every box has the wanted button. Yes on a box with only OK presses OK, and Ok on a
      // Yes/No box presses No.
      if (button == nullptr) button = box->button(QMessageBox::Ok);
      if (button == nullptr) button = box->button(QMessageBox::No);
      if (button != nullptr) button->click();
    });
    timer_.start();
  }

 private:
  QTimer timer_;
};

MessageBoxAnswerer::MessageBoxAnswerer(MessageAnswer answer)
    : watcher_(std::make_unique<Watcher>(*this, answer)) {}

MessageBoxAnswerer::~MessageBoxAnswerer() = default;

ShellTest::ShellTest() : liveAtStart(LiveObjectCount()) {
  // Redirected before the application object is made, so nothing after it sees the user's settings
  // path.
  SettingsFolder();
  TestApp();
  InstallApplicationFont();
  ClearSettings();
}

ShellTest::~ShellTest() {
  // Must come before the count, as the running application still holds handles. The app object
  // itself is destroyed only after this body.
  Exit();
  EXPECT_EQ(LiveObjectCount(), liveAtStart) << "a handle was leaked or released twice";
}

bool ShellTest::Start(std::vector<std::string> arguments) {
  app = std::make_unique<CGlyphcrateApp>();
  exited = false;
  app->SetCommandLine(std::move(arguments));
  const bool started = app->InitInstance();
  QCoreApplication::processEvents();
  return started;
}

void ShellTest::Idle() {
  if (app) app->OnIdle(0);
}

void ShellTest::Exit() {
  // A test may call Exit itself; the call from the destructor then does nothing.
  if (!app || exited) return;
  app->ExitInstance();
  exited = true;
}

CMainFrame* ShellTest::Frame() const { return app ? app->MainFrame() : nullptr; }

CGlyphcrateDoc* ShellTest::Doc() const {
  auto* docTemplate = app ? static_cast<CGlyphcrateDocTemplate*>(app->GetDocTemplate()) : nullptr;
  return docTemplate != nullptr ? docTemplate->Document() : nullptr;
}

CGlyphcrateView* ShellTest::View() const { return Frame() != nullptr ? Frame()->GetActiveView() : nullptr; }

}  // namespace glyph::test
