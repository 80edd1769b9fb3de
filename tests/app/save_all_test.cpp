// Save all from the menu, end to end: the document runs dialog 135 in the real window, the
// user fills it in, and the numbered files appear in the folder.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "app/save_images_window.h"
#include "app/command_ids.h"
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

}  // namespace
}  // namespace glyph::test
