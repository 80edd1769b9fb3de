// Dialog 135 through its real widgets: what it shows, when OK is enabled, and what OK does
// with an existing, a missing and an uncreatable folder.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/save_images_window.h"
#include "document/message_wording.h"
#include "document/save_images_dlg.h"
#include "framework/dialog_units.h"
#include "support/temp_dir.h"
#include "view/view_fixture.h"

namespace glyph::test {
namespace {

// Each message in the words the window shows, with its icon.
struct RecordingSink : MessageSink {
  // The text is stored as worded by WordingOf, so the tests compare the sentences a user reads and
  // not message codes.
  struct Shown {
    std::string text;
    std::optional<std::string> caption;
    MessageIcon icon;
  };
  std::vector<Shown> shown;
  // Answers at once without opening a box, so a refused OK click returns straight to the test,
  // which then finds the message in shown.
  MessageAnswer ShowMessage(const MessageRequest& request) override {
    MessageWording wording = WordingOf(request.message);
    shown.push_back(Shown{std::move(wording.text), std::move(wording.caption), request.icon});
    return MessageAnswer::Ok;
  }
};

// The window works on values directly, and values and sink belong to the fixture. Windows are
// locals of a test body, so they are gone before these members are destroyed. Several windows
// opened in one test share the same values and the same message list.
class SaveImagesWindowTest : public ::testing::Test {
 protected:
  // Qt widgets need an application object first, so this runs before a test body can call Open.
  SaveImagesWindowTest() { TestApp(); }

  // Opens the window over the values, as the save-all command does.
  std::unique_ptr<SaveImagesWindow> Open() {
    auto window = std::make_unique<SaveImagesWindow>(values, nullptr, &sink);
    // Shown with show and not exec, so the call returns and the test itself plays the user.
    window->show();
    // Lets Qt deliver the pending show and layout events before a test reads focus or geometry.
    QCoreApplication::processEvents();
    return window;
  }

  CSaveImagesDlg values;
  RecordingSink sink;
  TempDir temp;
};

TEST_F(SaveImagesWindowTest, FirstOpeningShowsEmptyEditsCheckedBoxAndDisabledOk) {
  auto window = Open();
  EXPECT_EQ(window->windowTitle().toStdString(), "图像批量保存");
  EXPECT_TRUE(window->folderEdit->text().isEmpty());
  EXPECT_TRUE(window->prefixEdit->text().isEmpty());
  EXPECT_TRUE(window->createFolderBox->isChecked());
  EXPECT_FALSE(window->okButton->isEnabled());
  EXPECT_TRUE(window->okButton->isDefault());
  EXPECT_EQ(window->browseButton->text().toStdString(), "选择...");
  EXPECT_EQ(window->cancelButton->text().toStdString(), "取消");
  EXPECT_EQ(window->createFolderBox->text().toStdString(), "如果不存在则自动创建");
  EXPECT_EQ(window->folderLabel->text().toStdString(), "目录");
  EXPECT_EQ(window->prefixLabel->text().toStdString(), "文件名前缀");
  // No focus at all also passes, as the window may not have become active. Only focus on some
  // other widget fails.
  EXPECT_EQ(QApplication::focusWidget() == nullptr || QApplication::focusWidget() == window->folderEdit,
            true);

  // Tab order is template order.
  std::vector<QWidget*> order{window->folderEdit};
  // The focus chain is a ring, so the walk ends when it is back at the folder edit. It also ends
  // after six entries, so a later tab stop is not compared here.
  for (QWidget* next = window->folderEdit->nextInFocusChain(); next != window->folderEdit && order.size() < 6;
       next = next->nextInFocusChain()) {
    // The chain also holds widgets that Tab does not reach, such as plain labels. They are
    // skipped.
    if ((next->focusPolicy() & Qt::TabFocus) != 0) order.push_back(next);
  }
  const std::vector<QWidget*> expected{window->folderEdit, window->browseButton, window->okButton,
                                       window->prefixEdit, window->cancelButton, window->createFolderBox};
  EXPECT_EQ(order, expected);

  // Controls stand where the template puts them, in dialog units of the dialog's font.
  const DialogBaseUnits units = BaseUnitsOf(window->font());
  // The pixel sizes depend on the font, so the expected rectangles go through the same mapping. In
  // dialog units the folder edit spans 73 to 73 + 121 = 194, and OK starts at 200.
  EXPECT_EQ(window->okButton->geometry(), MapDialogRect(units, 200, 39, 50, 14));
  EXPECT_EQ(window->folderEdit->geometry(), MapDialogRect(units, 73, 7, 121, 14));
  EXPECT_EQ(window->size(), MapDialogRect(units, 0, 0, 257, 91).size());
}

TEST_F(SaveImagesWindowTest, OkFollowsTheFolderEditEvenForBlanks) {
  auto window = Open();
  // The button goes by the text before trimming, so a single space enables it.
  window->folderEdit->setText(" ");
  EXPECT_TRUE(window->okButton->isEnabled());
  window->folderEdit->clear();
  EXPECT_FALSE(window->okButton->isEnabled());
  // While OK is disabled, Enter (accept) does nothing.
  window->accept();
  // Rejected is also the result a QDialog starts with, so this shows that accept did not finish,
  // not that the dialog was rejected.
  EXPECT_EQ(window->result(), QDialog::Rejected);
  EXPECT_TRUE(sink.shown.empty());
}

TEST_F(SaveImagesWindowTest, ExistingFolderIsAcceptedTrimmedWithAFinalSlash) {
  auto window = Open();
  window->folderEdit->setText(QString::fromStdString("  " + temp.path().string() + "  "));
  window->prefixEdit->setText(QStringLiteral(" btn"));
  // With the box off, the folder can only be accepted because it exists already.
  window->createFolderBox->setChecked(false);
  window->okButton->click();
  EXPECT_EQ(window->result(), QDialog::Accepted);
  EXPECT_EQ(values.folder, temp.path().string() + "/");
  // The edit is rewritten too: the two blanks on either side are gone and the slash is added.
  EXPECT_EQ(window->folderEdit->text().toStdString(), values.folder);
  EXPECT_EQ(values.prefix, " btn");  // the prefix is taken as typed
  EXPECT_FALSE(values.createIfMissing);
  EXPECT_TRUE(sink.shown.empty());
}

TEST_F(SaveImagesWindowTest, MissingFolderIsReportedOrCreatedByTheBox) {
  // The parent is the existing temporary folder, so only one level is missing.
  const std::string missing = temp.file("out");
  {
    auto window = Open();
    window->folderEdit->setText(QString::fromStdString(missing));
    window->createFolderBox->setChecked(false);
    window->okButton->click();
    EXPECT_TRUE(window->isVisible()) << "the dialog stays open";
    ASSERT_EQ(sink.shown.size(), 1u);
    // The message names the folder in its final form, with the slash that was not typed.
    EXPECT_EQ(sink.shown[0].text, "目录不存在: " + missing + "/");
    EXPECT_EQ(sink.shown[0].icon, MessageIcon::Error);
    EXPECT_FALSE(sink.shown[0].caption.has_value());
    // A refused OK leaves values untouched: the folder is still empty, and createIfMissing is
    // still true although the box was cleared.
    EXPECT_TRUE(values.folder.empty());
    EXPECT_TRUE(values.createIfMissing);

    window->createFolderBox->setChecked(true);
    window->okButton->click();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_TRUE(std::filesystem::is_directory(missing));
    EXPECT_EQ(values.folder, missing + "/");
  }
  // Only the last level is made.
  auto window = Open();
  // Neither a nor a/b exists, so this would take two new levels. The box is checked again, because
  // the accepted click above stored it that way.
  const std::string deep = temp.file("a/b");
  window->folderEdit->setText(QString::fromStdString(deep));
  window->okButton->click();
  // The sink still holds the message from the first block, so the new one is the second.
  ASSERT_EQ(sink.shown.size(), 2u);
  EXPECT_EQ(sink.shown[1].text, "创建目录失败: " + deep + "/");
  EXPECT_TRUE(window->isVisible());
}

TEST_F(SaveImagesWindowTest, BrowsePutsTheChosenFolderWithASlashAndEnablesOk) {
  auto window = Open();
  // A start value the window would not pass by itself, so a picker that was never called is
  // noticed.
  std::string startedAt = "none";
  window->folderEdit->setText(QStringLiteral(" typed/so far "));
  // Stands in for the folder picker. The path it returns has no final slash, so the one expected
  // in the edit is added by the window.
  window->browseForFolder = [&](QWidget* owner, const std::string& start) -> std::optional<std::string> {
    EXPECT_EQ(owner, window.get());
    startedAt = start;
    return temp.path().string();
  };
  window->browseButton->click();
  // The picker starts from what the folder edit holds (StartingFolder resolves it).
  EXPECT_EQ(startedAt, " typed/so far ");
  EXPECT_EQ(window->folderEdit->text().toStdString(), temp.path().string() + "/");
  EXPECT_TRUE(window->okButton->isEnabled());
  // A cancelled picker changes nothing.
  window->folderEdit->setText(QStringLiteral("kept"));
  window->browseForFolder = [](QWidget*, const std::string&) -> std::optional<std::string> {
    return std::nullopt;
  };
  window->browseButton->click();
  EXPECT_EQ(window->folderEdit->text().toStdString(), "kept");
  // The root already ends with its separator: it gets no second one.
  window->browseForFolder = [](QWidget*, const std::string&) -> std::optional<std::string> { return "/"; };
  window->browseButton->click();
  EXPECT_EQ(window->folderEdit->text().toStdString(), "/");
}

TEST_F(SaveImagesWindowTest, NextOpeningShowsTheLastAcceptedValuesNotWhatWasCancelled) {
  {
    // Each block destroys its window, so only values can carry anything to the next opening.
    auto window = Open();
    window->folderEdit->setText(QString::fromStdString(temp.path().string()));
    window->prefixEdit->setText(QStringLiteral("ico"));
    window->okButton->click();
    ASSERT_EQ(window->result(), QDialog::Accepted);
  }
  {
    auto window = Open();
    window->folderEdit->setText(QStringLiteral("/elsewhere"));
    window->prefixEdit->setText(QStringLiteral("other"));
    window->createFolderBox->setChecked(false);
    window->cancelButton->click();
    EXPECT_EQ(window->result(), QDialog::Rejected);
  }
  auto window = Open();
  EXPECT_EQ(window->folderEdit->text().toStdString(), temp.path().string() + "/");
  EXPECT_EQ(window->prefixEdit->text().toStdString(), "ico");
  EXPECT_TRUE(window->createFolderBox->isChecked());
  // The stored folder enables OK from the start, without any typing.
  EXPECT_TRUE(window->okButton->isEnabled());
}

}  // namespace
}  // namespace glyph::test

namespace glyph::test {
namespace {

TEST_F(SaveImagesWindowTest, PngBoxSitsUnderThePrefixUncheckedAndIsKeptOnOk) {
  auto window = Open();
  ASSERT_NE(window->savePngBox, nullptr);
  EXPECT_EQ(window->savePngBox->text().toStdString(), "保存为 PNG 图像");
  EXPECT_FALSE(window->savePngBox->isChecked());
  EXPECT_GT(window->savePngBox->geometry().top(), window->prefixEdit->geometry().bottom());
  EXPECT_EQ(window->savePngBox->geometry().left(), window->prefixEdit->geometry().left());
  EXPECT_LE(window->savePngBox->geometry().bottom(), window->height());

  // The prefix stays empty, which does not keep the dialog from being accepted.
  window->folderEdit->setText(QString::fromStdString(temp.path().string()));
  window->savePngBox->setChecked(true);
  // With a folder entered OK is enabled, so calling accept directly goes through, unlike with an
  // empty edit.
  window->accept();
  EXPECT_EQ(values.format, OutputFormat::Png);
  // Cancelled with the box cleared: the next opening still shows it checked.
  auto second = Open();
  EXPECT_TRUE(second->savePngBox->isChecked());
  second->savePngBox->setChecked(false);
  second->reject();
  EXPECT_EQ(values.format, OutputFormat::Png);
  // The temporary window lives until the end of the full expression, so the box is still there
  // when it is read.
  EXPECT_TRUE(Open()->savePngBox->isChecked());
}

}  // namespace
}  // namespace glyph::test
