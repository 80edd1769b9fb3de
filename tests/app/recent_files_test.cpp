// The recent-file list of four: newest first, kept between runs in the per-user settings,
// shown in the File menu, and a file that cannot be opened leaves it.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

#include "commands/command_ids.h"
#include "framework/recent_file_list.h"
#include "shell_fixture.h"

namespace glyph::test {
namespace {

using namespace cmd;

// Index 0 is the newest entry, so comparing the whole vector checks order, length and content at
// once.
std::vector<std::string> Entries(const RecentFileList& list) {
  std::vector<std::string> entries;
  for (int i = 0; i < list.Count(); ++i) entries.push_back(list[i]);
  return entries;
}

// After four adds the list reads d, c, b, a. Adding /b again moves it to the front (b, d, c, a)
// instead of repeating it, and /e then pushes out /a, the oldest.
TEST(RecentFileList, NewestFirstNoDuplicatesOldestDropsOut) {
  RecentFileList list("Recent File List", "File", 4);
  for (const char* path : {"/a", "/b", "/c", "/d", "/b", "/e"}) list.Add(path);
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"/e", "/b", "/d", "/c"}));
  list.Remove(1);
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"/e", "/d", "/c"}));
  list.Remove(7);  // out of range: nothing
  EXPECT_EQ(list.Count(), 3);
}

// The number is the index plus one, with an ampersand before it as its access key. An ampersand in
// the path is doubled, since a menu would take a single one for an access key and hide it.
TEST(RecentFileList, MenuTextNumbersAndKeepsAmpersandsAndTheFileName) {
  RecentFileList list("Recent File List", "File", 4);
  list.Add("/home/user/R&D/tool.dll");
  const std::string longPath = "/home/" + std::string(80, 'x') + "/icons/very-long-file-name.ico";
  list.Add(longPath);
  EXPECT_EQ(list.MenuText(1), "&2 /home/user/R&&D/tool.dll");
  const std::string shown = list.MenuText(0);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // folder of 80 letters gives way to dots while the file name stays whole.
  EXPECT_EQ(shown.rfind("&1 /home/...", 0), 0u) << shown;
  EXPECT_NE(shown.find("/very-long-file-name.ico"), std::string::npos) << shown;
  EXPECT_LT(shown.size(), longPath.size());
}

TEST_F(ShellTest, RecentFilesSurviveBetweenRunsInTheUserSettings) {
  const TempDir folder;
  const std::string first = folder.write("first.ico", {0});
  const std::string second = folder.write("second.bmp", {0});
  ASSERT_TRUE(Start());
  app->AddToRecentFileList(first);
  app->AddToRecentFileList(second);
  // The stored values are read only after the first run has ended, and the second Start must then
  // rebuild the list from them.
  Exit();

  // Stored where the per-user settings of this organisation and program live.
  QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                     QStringLiteral("Local AppWizard-Generated Applications"), QStringLiteral("Glyphcrate"));
  EXPECT_TRUE(settings.fileName().startsWith(QString::fromStdString(SettingsFolder().string())))
      << settings.fileName().toStdString();
  // File1 holds the newest entry, here the one added last.
  EXPECT_EQ(settings.value("Recent File List/File1").toString().toStdString(), second);

  ASSERT_TRUE(Start());
  ASSERT_NE(app->GetRecentFileList(), nullptr);
  EXPECT_EQ(Entries(*app->GetRecentFileList()), (std::vector<std::string>{second, first}));
  // Size is the capacity of four, not the two entries that Count would give.
  EXPECT_EQ(app->GetRecentFileList()->Size(), 4);

  // The File menu lists them where the greyed placeholder stood.
  QMenu* fileMenu = Frame()->menuBar()->actions()[0]->menu();
  // Stands in for the user opening the menu, without a popup that would have to be closed again.
  emit fileMenu->aboutToShow();
  const QAction* one = Frame()->ActionsOf(ID_FILE_MRU_FILE1).front();
  ASSERT_EQ(Frame()->ActionsOf(ID_FILE_MRU_FILE1 + 1).size(), 1u);
  const QAction* two = Frame()->ActionsOf(ID_FILE_MRU_FILE1 + 1).front();
  EXPECT_EQ(one->text().toStdString(), "&1 " + second);
  EXPECT_EQ(two->text().toStdString(), "&2 " + first);
  EXPECT_TRUE(one->isEnabled() && two->isEnabled());
  EXPECT_EQ(one->statusTip().toStdString(), "Open this document");
  const QList<QAction*> items = fileMenu->actions();
  // The entries must sit next to each other in list order with the separator right after them, and
  // the third command id has no action because only two files are stored.
  EXPECT_EQ(items.indexOf(const_cast<QAction*>(two)), items.indexOf(const_cast<QAction*>(one)) + 1);
  EXPECT_TRUE(items[items.indexOf(const_cast<QAction*>(two)) + 1]->isSeparator());
  EXPECT_TRUE(Frame()->ActionsOf(ID_FILE_MRU_FILE1 + 2).empty());
}

// The placeholder carries the same command id as the first entry, so text and enabled state are
// what tell them apart.
TEST_F(ShellTest, EmptyListShowsTheGreyedPlaceholder) {
  ASSERT_TRUE(Start());
  QMenu* fileMenu = Frame()->menuBar()->actions()[0]->menu();
  emit fileMenu->aboutToShow();
  const QAction* placeholder = Frame()->ActionsOf(ID_FILE_MRU_FILE1).front();
  EXPECT_EQ(placeholder->text().toStdString(), "最近的文件(&F)");
  EXPECT_FALSE(placeholder->isEnabled());
}

// gone.dll is named but never written, so opening it has to fail.
TEST_F(ShellTest, ChoosingARecentFileOpensItOrDropsItWhenItIsGone) {
  const TempDir folder;
  const std::string gone = folder.file("gone.dll");
  ASSERT_TRUE(Start());
  app->AddToRecentFileList(gone);
  app->AddToRecentFileList(SampleModule());
  app->AddToRecentFileList(gone);  // head: gone, then the sample
  {
    MessageBoxAnswerer answerer(MessageAnswer::Ok);
    // True means the command was handled, not that the file opened; the message box reports the
    // failure.
    EXPECT_TRUE(Frame()->OnCommand(ID_FILE_MRU_FILE1));
    ASSERT_EQ(answerer.texts.size(), 1u);
    EXPECT_NE(answerer.texts[0].find(gone), std::string::npos);
  }
  EXPECT_EQ(Entries(*app->GetRecentFileList()), std::vector<std::string>{SampleModule()});
  // With the missing file dropped, the sample has moved up to the first place, so the same command
  // id now opens it.
  EXPECT_TRUE(Frame()->OnCommand(ID_FILE_MRU_FILE1));
  EXPECT_GT(Doc()->icons.Count(), 0);
  EXPECT_EQ(Frame()->windowTitle().toStdString(), "SHELL32.dll - Glyphcrate");
  EXPECT_TRUE(Frame()->isMaximized());
}

}  // namespace
}  // namespace glyph::test
