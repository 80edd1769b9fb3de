// Save all from the menu, end to end: the document runs dialog 135 in the real window, the
// user fills it in, and the numbered files appear in the folder.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/save_images_window.h"
#include "commands/command_ids.h"
#include "shell_fixture.h"

namespace glyph::test {
namespace {

// Plays the user of the batch save dialog once it is open.
void WhenTheDialogOpens(std::function<void(SaveImagesWindow&)> user) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, user = std::move(user)] {
    auto* window = qobject_cast<SaveImagesWindow*>(QApplication::activeModalWidget());
    if (window == nullptr || !window->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    user(*window);
  });
  timer->start();
}

TEST_F(ShellTest, SaveAllRunsTheDialogAndWritesEveryPictureShown) {
  ASSERT_TRUE(Start({SampleModule()}));
  const int shown = Doc()->icons.Count() + Doc()->bitmaps.Count();
  ASSERT_GT(shown, 0);
  const TempDir temp;
  const std::string folder = temp.file("out");
  WhenTheDialogOpens([&](SaveImagesWindow& window) {
    EXPECT_EQ(window.parentWidget(), Frame());
    window.folderEdit->setText(QString::fromStdString(folder));
    window.prefixEdit->setText(QStringLiteral("pic"));
    window.okButton->click();  // the box is checked: the folder is made
  });
  EXPECT_TRUE(Frame()->OnCommand(cmd::ID_FILE_SAVE_ALL));
  EXPECT_EQ(Doc()->saveDialog->folder, folder + "/");
  EXPECT_TRUE(std::filesystem::exists(folder + "/pic1.ico"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/pic" + std::to_string(Doc()->icons.Count()) + ".ico"));
  EXPECT_TRUE(std::filesystem::exists(folder + "/pic" + std::to_string(shown) + ".bmp"));

  // Cancelled, nothing is written and the values stay.
  WhenTheDialogOpens([](SaveImagesWindow& window) {
    window.folderEdit->setText(QStringLiteral("/nowhere"));
    window.cancelButton->click();
  });
  EXPECT_TRUE(Frame()->OnCommand(cmd::ID_FILE_SAVE_ALL));
  EXPECT_EQ(Doc()->saveDialog->folder, folder + "/");
}

// A save that writes less than it should tells the user once, in a message box, how many of
// how many and the first failure with its reason; a prefix with a '/' is refused by the dialog.
TEST_F(ShellTest, SaveAllThatFailsSaysSoAndAPrefixWithASlashIsRefused) {
  ASSERT_TRUE(Start({SampleModule()}));
  const int shown = Doc()->icons.Count() + Doc()->bitmaps.Count();
  ASSERT_GT(shown, 1);
  const TempDir temp;
  const std::string folder = temp.file("out");
  std::filesystem::create_directories(folder + "/pic1.ico");  // a folder in the way
  MessageBoxAnswerer answerer(MessageAnswer::Ok);
  WhenTheDialogOpens([&](SaveImagesWindow& window) {
    window.folderEdit->setText(QString::fromStdString(folder));
    window.prefixEdit->setText(QStringLiteral("pic"));
    window.okButton->click();
  });
  EXPECT_TRUE(Frame()->OnCommand(cmd::ID_FILE_SAVE_ALL));
  ASSERT_EQ(answerer.texts.size(), 1u);
  EXPECT_EQ(answerer.texts[0], "保存失败: 已保存 " + std::to_string(shown - 1) + " 个文件, 共 " +
                                   std::to_string(shown) + " 个。\n" + folder +
                                   "/pic1.ico: Is a directory");
  EXPECT_TRUE(std::filesystem::exists(folder + "/pic2.ico"));

  WhenTheDialogOpens([&](SaveImagesWindow& window) {
    window.folderEdit->setText(QString::fromStdString(temp.file("other")));
    window.prefixEdit->setText(QStringLiteral("../escaped-"));
    window.okButton->click();  // refused: the dialog stays open
    EXPECT_TRUE(window.isVisible());
    window.cancelButton->click();
  });
  EXPECT_TRUE(Frame()->OnCommand(cmd::ID_FILE_SAVE_ALL));
  ASSERT_EQ(answerer.texts.size(), 2u);
  EXPECT_EQ(answerer.texts[1], "文件名前缀不能包含 \"/\": ../escaped-");
  EXPECT_FALSE(std::filesystem::exists(temp.file("other")));
  EXPECT_FALSE(std::filesystem::exists(temp.file("escaped-1.ico")));
}

}  // namespace
}  // namespace glyph::test
