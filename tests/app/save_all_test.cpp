// Save all from the menu, end to end: the document runs dialog 135 in the real window, the
// user fills it in, and the numbered files appear in the folder.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/save_images_window.h"
#include "commands/command_ids.h"
#include "commands/standard_command_ids.h"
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

// The batch dialog's PNG box is there for the commands that write one file per picture:
// the grouped save shows it disabled and unticked and writes icon files; the next save-all
// shows it as the user left it.
TEST_F(ShellTest, ThePngBoxIsOfferedOnlyToTheCommandsItAppliesTo) {
  ASSERT_TRUE(Start({SampleModule()}));
  const TempDir temp;
  const QString folder = QString::fromStdString(temp.file("out"));
  WhenTheDialogOpens([&](SaveImagesWindow& window) {
    EXPECT_TRUE(window.savePngBox->isEnabled());
    window.folderEdit->setText(folder);
    window.savePngBox->setChecked(true);
    window.okButton->click();
  });
  EXPECT_TRUE(Frame()->OnCommand(cmd::ID_FILE_SAVE_ALL));
  EXPECT_TRUE(std::filesystem::exists(temp.file("out/1.png")));

  WhenTheDialogOpens([&](SaveImagesWindow& window) {
    EXPECT_FALSE(window.savePngBox->isEnabled());
    EXPECT_FALSE(window.savePngBox->isChecked());
    window.prefixEdit->setText(QStringLiteral("g"));
    window.okButton->click();
  });
  EXPECT_TRUE(Frame()->OnCommand(cmd::ID_FILE_SAVE_ICONS_GROUPED));
  EXPECT_TRUE(std::filesystem::exists(temp.file("out/g1.ico")));
  EXPECT_FALSE(std::filesystem::exists(temp.file("out/g1.png")));

  Doc()->selected = &Doc()->icons.At(0);
  WhenTheDialogOpens([&](SaveImagesWindow& window) {
    EXPECT_TRUE(window.savePngBox->isEnabled());
    EXPECT_TRUE(window.savePngBox->isChecked());
    window.prefixEdit->setText(QStringLiteral("s"));
    window.okButton->click();
  });
  EXPECT_TRUE(Frame()->OnCommand(cmd::ID_FILE_SAVE_GROUP));
  EXPECT_TRUE(std::filesystem::exists(temp.file("out/s1.png")));
}

// Save selected from the menu through Qt's own save dialog: the PNG type picked from its list
// and a name typed without extension write NAME.png, a PNG file, for an icon and a bitmap.
TEST_F(ShellTest, SaveSelectedWritesTheTypePickedInTheDialog) {
  ASSERT_TRUE(Start({SampleModule()}));
  ASSERT_GT(Doc()->bitmaps.Count(), 0);
  const TempDir temp;
  for (ImageItem* item : {&Doc()->icons.At(0), &Doc()->bitmaps.At(0)}) {
    Doc()->selected = item;
    const std::string name = item->kind == ImageKind::Icon ? "icon" : "bitmap";
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->setDirectory(QString::fromStdString(temp.path().string()));
      auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      ASSERT_NE(types, nullptr);
      ASSERT_EQ(types->count(), 2);
      EXPECT_EQ(types->itemText(1).toStdString(), "PNG 图像 (*.png)");
      QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
      QApplication::sendEvent(types, &down);
      dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromStdString(name));
      dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
          ->button(QDialogButtonBox::Save)
          ->click();
    });
    EXPECT_TRUE(Frame()->OnCommand(cmd::ID_FILE_SAVE));
    const std::vector<unsigned char> bytes = readFile(temp.file(name + ".png"));
    ASSERT_GT(bytes.size(), 8u) << name;
    EXPECT_EQ(bytes[1], 'P');
    EXPECT_EQ(bytes[2], 'N');
    EXPECT_FALSE(std::filesystem::exists(temp.file(name + ".ico")));
    EXPECT_FALSE(std::filesystem::exists(temp.file(name + ".bmp")));
  }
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
                                   std::to_string(shown) + " 个。\n" + folder + "/pic1.ico: Is a directory");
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
