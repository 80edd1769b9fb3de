// Start-up as a user sees it: the caption, the maximised window, a file from the command
// line loaded before the window shows, a file that cannot be opened ending the program;
// then drops, F1 and the frame that keeps itself maximised.
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QSettings>
#include <QUrl>
#include <QWindow>
#include <fstream>

#include "app/qt_document_ui.h"
#include "commands/command_ids.h"
#include "document/start_up_read_ahead.h"
#include "framework/status_bar.h"
#include "sources/load_budget.h"
#include "shell_fixture.h"

namespace glyph::test {
namespace {

using namespace cmd;

// Notes how many icons the document holds when the frame is first shown.
class ShowWatcher : public QObject {
 public:
  explicit ShowWatcher(std::function<int()> count) : count_(std::move(count)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show && atShow < 0) atShow = count_();
    return false;
  }
  int atShow = -1;

 private:
  std::function<int()> count_;
};

TEST_F(ShellTest, WithoutArgumentsAnEmptyMaximisedWindowCaptionedGlyphcrate) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Frame()->isVisible());
  EXPECT_TRUE(Frame()->isMaximized());
  EXPECT_EQ(Frame()->windowTitle().toStdString(), "Glyphcrate");
  EXPECT_EQ(Doc()->icons.Count() + Doc()->bitmaps.Count(), 0);
  EXPECT_TRUE(Frame()->acceptDrops());
  // Icon 128, in the three sizes it holds.
  const QList<QSize> sizes = Frame()->windowIcon().availableSizes();
  for (const int side : {16, 32, 48}) EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
  Idle();
  EXPECT_EQ(Frame()->statusBar->PaneText(0).toStdString(),
            "显示类型: 所有图像.   图像个数 : 0 (0 个图标, 0 个位图)");
}

TEST_F(ShellTest, AModuleOnTheCommandLineIsLoadedBeforeTheWindowShows) {
  // The frame is made inside InitInstance, so watch every frame that appears.
  app = std::make_unique<CGlyphcrateApp>();
  app->SetCommandLine({"--some-option", SampleModule()});
  ShowWatcher watcher([this] { return Doc() != nullptr ? Doc()->icons.Count() : -1; });
  struct Installer : QObject {
    ShowWatcher* watcher;
    bool eventFilter(QObject* object, QEvent* event) override {
      if (event->type() == QEvent::Show && qobject_cast<CMainFrame*>(object) != nullptr) {
        watcher->eventFilter(object, event);
      }
      return false;
    }
  } installer;
  installer.watcher = &watcher;
  QCoreApplication::instance()->installEventFilter(&installer);
  const bool started = app->InitInstance();
  QCoreApplication::instance()->removeEventFilter(&installer);
  ASSERT_TRUE(started);
  EXPECT_GT(watcher.atShow, 0);
  EXPECT_EQ(Frame()->windowTitle().toStdString(), "SHELL32.dll - Glyphcrate");
  EXPECT_EQ(Doc()->GetPathName(), SampleModule());
  ASSERT_NE(app->GetRecentFileList(), nullptr);
  EXPECT_EQ((*app->GetRecentFileList())[0], SampleModule());
}

TEST_F(ShellTest, AModuleReadAheadInPartIsShownWithItsFirstGroupsWhileTheRestIsDecoded) {
  // As the program starts: the file read ahead while Qt starts, here with only its first
  // icons decoded. The window is shown and painted with them before the load is over.
  app = std::make_unique<CGlyphcrateApp>();
  app->SetCommandLine({SampleModule()});
  StartReadingAhead(SampleModule(), DefaultPixelBudgetBytes(), 20000);
  struct FirstPaint : QObject {
    CGlyphcrateApp* app = nullptr;
    int icons = -1;
    bool pathSet = false;
    bool maximised = false;
    bool eventFilter(QObject* object, QEvent* event) override {
      auto* view = qobject_cast<CGlyphcrateView*>(object->parent());
      if (event->type() != QEvent::Paint || icons >= 0 || view == nullptr || object != view->viewport()) {
        return false;
      }
      icons = view->GetDocument().icons.Count();
      pathSet = !view->GetDocument().GetPathName().empty();
      maximised = view->window()->isMaximized();
      return false;
    }
  } paint;
  paint.app = app.get();
  QCoreApplication::instance()->installEventFilter(&paint);
  const bool started = app->InitInstance();
  QCoreApplication::instance()->removeEventFilter(&paint);
  ASSERT_TRUE(started);
  EXPECT_GT(paint.icons, 0);
  EXPECT_LT(paint.icons, Doc()->icons.Count());
  EXPECT_FALSE(paint.pathSet) << "painted only once the load was over";
  EXPECT_TRUE(paint.maximised);
  EXPECT_EQ(Frame()->windowTitle().toStdString(), "SHELL32.dll - Glyphcrate");
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the busy cursor of the rest of the load";
  // Laid out again for everything.
  const QSize whole = View()->GetTotalSize();
  View()->OnUpdate();
  EXPECT_EQ(View()->GetTotalSize(), whole);
}

TEST_F(ShellTest, AModuleOnTheCommandLineIsLaidOutForTheWindowAsShown) {
  // Loaded while the frame is still hidden and without its size; once shown, the scrollable
  // size is the one the shown client area gives, not that of the hidden window.
  ASSERT_TRUE(Start({SampleModule()}));
  QCoreApplication::processEvents();
  ASSERT_GT(Doc()->icons.Count(), 0);
  const QSize atStart = View()->GetTotalSize();
  EXPECT_EQ(atStart.width(), View()->viewport()->width() + 8);
  View()->OnUpdate();
  EXPECT_EQ(atStart, View()->GetTotalSize());
  EXPECT_EQ(View()->verticalScrollBar()->maximum(),
            std::max(0, atStart.height() - View()->viewport()->height()));
}

TEST_F(ShellTest, AFileNamedAtStartUpIsPaintedBeforeItsRecentFileIsWritten) {
  // The list takes the file at once; the settings file only once the window has painted it.
  app = std::make_unique<CGlyphcrateApp>();
  app->SetCommandLine({SampleModule()});
  ASSERT_TRUE(app->InitInstance());
  ASSERT_NE(app->GetRecentFileList(), nullptr);
  EXPECT_EQ((*app->GetRecentFileList())[0], SampleModule());
  EXPECT_TRUE(app->RecentFilesUnsaved());
  const auto written = [] {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                       QStringLiteral("Local AppWizard-Generated Applications"),
                       QStringLiteral("Glyphcrate"));
    return settings.value("Recent File List/File1").toString().toStdString();
  };
  EXPECT_EQ(written(), "");
  struct PaintWatch : QObject {
    CGlyphcrateApp* app = nullptr;
    int paints = 0;
    bool unsavedAtFirstPaint = false;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint && paints++ == 0) unsavedAtFirstPaint = app->RecentFilesUnsaved();
      return false;
    }
  } watch;
  watch.app = app.get();
  View()->viewport()->installEventFilter(&watch);
  for (int i = 0; i < 100 && app->RecentFilesUnsaved(); ++i) {
    QCoreApplication::processEvents();
    Idle();
  }
  View()->viewport()->removeEventFilter(&watch);
  EXPECT_GT(watch.paints, 0);
  EXPECT_TRUE(watch.unsavedAtFirstPaint);
  EXPECT_FALSE(app->RecentFilesUnsaved());
  EXPECT_EQ(written(), SampleModule());
}

TEST_F(ShellTest, TheBusyCursorShowsOnlyOverAFrameOnTheScreen) {
  // A file named at start-up loads before the frame is shown: no cursor is made for it.
  ASSERT_TRUE(Start());
  QtDocumentUi ui(*app);
  ui.Attach(Frame());
  ASSERT_TRUE(Frame()->isVisible());
  ui.BeginWaitCursor();
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  ui.EndWaitCursor();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  Frame()->hide();
  ui.BeginWaitCursor();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // Nested waits follow the outermost one, even when the frame shows in between.
  Frame()->show();
  ui.BeginWaitCursor();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  ui.EndWaitCursor();
  ui.EndWaitCursor();
  ui.EndWaitCursor();  // a stray end changes nothing
  ui.BeginWaitCursor();
  EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
  ui.EndWaitCursor();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  ui.Attach(nullptr);
}

TEST_F(ShellTest, AFileThatCannotBeOpenedEndsTheProgramAfterAMessageNamingIt) {
  const TempDir folder;
  const std::string missing = folder.file("missing.dll");
  MessageBoxAnswerer answerer(MessageAnswer::Ok);
  EXPECT_FALSE(Start({missing}));
  ASSERT_EQ(answerer.texts.size(), 1u);
  EXPECT_NE(answerer.texts[0].find(missing), std::string::npos) << answerer.texts[0];
  EXPECT_EQ(answerer.titles[0], "Glyphcrate");
  EXPECT_EQ(Frame(), nullptr);  // no window was ever shown
}

TEST_F(ShellTest, TheMessageForAFileThatCannotBeOpenedGivesTheReasonOnASecondLine) {
  const TempDir folder;
  const std::string missing = folder.file("missing.dll");
  MessageBoxAnswerer answerer(MessageAnswer::Ok);
  EXPECT_FALSE(Start({missing}));
  ASSERT_EQ(answerer.texts.size(), 1u);
  EXPECT_EQ(answerer.texts[0], "无法打开文件: " + missing + "\nNo such file or directory");
}

TEST_F(ShellTest, AReadableFileThatIsNoModuleOpensAnEmptyWindowWithItsName) {
  const TempDir folder;
  const std::string notes = folder.write("notes.txt", {'h', 'e', 'l', 'l', 'o'});
  MessageBoxAnswerer answerer(MessageAnswer::Ok);
  ASSERT_TRUE(Start({notes}));
  EXPECT_EQ(Frame()->windowTitle().toStdString(), "notes.txt - Glyphcrate");
  EXPECT_EQ(Doc()->icons.Count() + Doc()->bitmaps.Count(), 0);
  // One message says that the file gave nothing, and why.
  ASSERT_EQ(answerer.texts.size(), 1u);
  EXPECT_EQ(answerer.texts[0], "未能从文件中载入任何图片: " + notes + "\nnot a PE or NE module");
  EXPECT_EQ(answerer.titles[0], "Glyphcrate");
}

TEST_F(ShellTest, ARelativePathIsTakenFromTheCurrentFolder) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::path(SampleModule()).parent_path());
  const bool started = Start({"SHELL32.dll"});
  std::filesystem::current_path(before);
  ASSERT_TRUE(started);
  EXPECT_EQ(Doc()->GetPathName(), SampleModule());
  EXPECT_GT(Doc()->icons.Count(), 0);
}

TEST_F(ShellTest, CaptionFollowsThePathNameOfTheDocument) {
  ASSERT_TRUE(Start());
  Doc()->SetPathName("/some/folder/library.dll", false);
  EXPECT_EQ(Frame()->windowTitle().toStdString(), "library.dll - Glyphcrate");
  Doc()->SetPathName("/x/y[*].exe", false);
  ASSERT_NE(Frame()->windowHandle(), nullptr);
  EXPECT_EQ(Frame()->windowHandle()->title().toStdString(), "y[*].exe - Glyphcrate");
}

TEST_F(ShellTest, DroppedFilesAreLoadedInDropOrderFoldersSkipped) {
  ASSERT_TRUE(Start());
  // A folder and a module side by side; the folder comes first.
  const TempDir temp;
  const std::string module = temp.file("SHELL32.dll");
  std::filesystem::copy_file(SampleModule(), module);
  const std::string folder = temp.file("sub");
  std::filesystem::create_directory(folder);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(folder)),
                QUrl::fromLocalFile(QString::fromStdString(module)),
                QUrl(QStringLiteral("https://example.org/remote.dll"))});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Frame(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Frame(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  QCoreApplication::processEvents();  // the files load once the drop is over
  EXPECT_GT(Doc()->icons.Count(), 0);
  EXPECT_EQ(Doc()->fileBatch.names, std::vector<std::string>{"SHELL32.dll"});
  // A drop changes no caption, and one file joins the recent files.
  EXPECT_EQ(Frame()->windowTitle().toStdString(), "Glyphcrate");
  EXPECT_EQ((*app->GetRecentFileList())[0], module);

  QMimeData remote;
  remote.setUrls({QUrl(QStringLiteral("https://example.org/remote.dll"))});
  QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &remote, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Frame(), &refused);
  EXPECT_FALSE(refused.isAccepted());
}

TEST_F(ShellTest, F1OpensTheReadmeOfTheDataFolderWhateverTheCurrentFolder) {
  ASSERT_TRUE(Start());
  OpenedUrls opened;
  const std::filesystem::path before = std::filesystem::current_path();
  const TempDir elsewhere;
  std::filesystem::current_path(elsewhere.path());
  const bool ran = Frame()->OnCommand(ID_HELP_README);
  std::filesystem::current_path(before);
  EXPECT_TRUE(ran);
  ASSERT_EQ(opened.urls.size(), 1u);
  // The tests run from the build tree, so the data folder is the build's.
  EXPECT_EQ(opened.urls[0].toLocalFile().toStdString(), std::string(GLYPHCRATE_DATA_DIR) + "/Readme.rtf");
  EXPECT_EQ(programFolder, QCoreApplication::applicationDirPath().toStdString() + "/");
}

TEST(Readme, TheBuildPutsTheReadmeIntoItsDataFolder) {
  std::ifstream readme(std::filesystem::path(GLYPHCRATE_DATA_DIR) / "Readme.rtf");
  ASSERT_TRUE(readme.good());
  std::string start(6, '\0');
  readme.read(start.data(), 6);
  EXPECT_EQ(start, "{\\rtf1");
}

TEST_F(ShellTest, TheFrameMaximisesItselfAgainAfterTheUserRestoresIt) {
  ASSERT_TRUE(Start());
  Frame()->showNormal();
  EXPECT_FALSE(Frame()->isMaximized());
  for (int i = 0; i < 10 && !Frame()->isMaximized(); ++i) QCoreApplication::processEvents();
  EXPECT_TRUE(Frame()->isMaximized());
}

TEST_F(ShellTest, ExitClosesTheWindow) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Frame()->OnCommand(ID_APP_EXIT));
  EXPECT_FALSE(Frame()->isVisible());
}

}  // namespace
}  // namespace glyph::test
