// The framework's small services on Qt: file dialog filters and results, message boxes,
// the shell's targets, dialog units, the busy cursor and idle time.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QRegularExpression>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "shell_fixture.h"
#include "document/document_texts.h"
#include "framework/busy_cursor.h"
#include "framework/dialog_units.h"
#include "framework/file_dialogs.h"
#include "framework/folder_picker.h"
#include "framework/idle_processor.h"
#include "app/document_ui_mapping.h"
#include "framework/message_box.h"
#include "framework/shell_execute.h"
#include "support/temp_dir.h"
#include "view/view_fixture.h"

namespace glyph::test {
namespace {

QStringList Strings(std::initializer_list<const char*> texts) {
  QStringList list;
  // The literals are UTF-8, so they are decoded as such for the Chinese labels to compare equal.
  for (const char* text : texts) list << QString::fromUtf8(text);
  return list;
}

TEST(FileDialogFilters, ProgramFiltersBecomeQtFiltersThatIgnoreCase) {
  // The program's string alternates label and pattern. Each label is kept whole, with its pattern
  // added in brackets: every letter becomes a pair, so *.exe turns into *.[eE][xX][eE], and a
  // semicolon between patterns becomes a space. *.* becomes a bare *, which also matches names
  // without a dot.
  EXPECT_EQ(QtNameFilters(text::kOpenFilter),
            Strings({"所有资源文件 (.exe; .dll) (*.[eE][xX][eE] *.[dD][lL][lL])",
                     "可执行文件 (*.exe) (*.[eE][xX][eE])", "DLL files (*.dll) (*.[dD][lL][lL])",
                     "图标文件 (*.ico) (*.[iI][cC][oO])", "光标文件 (*.cur) (*.[cC][uU][rR])",
                     "动画光标文件 (*.ani) (*.[aA][nN][iI])",
                     "位图文件 (.bmp; .dib) (*.[bB][mM][pP] *.[dD][iI][bB])",
                     "PNG 图像 (*.png) (*.[pP][nN][gG])", "已编译资源文件 (*.res) (*.[rR][eE][sS])",
                     "所有文件 (*.*) (*)"}));
  EXPECT_EQ(QtNameFilters(text::kSaveBitmapFilter),
            Strings({"位图文件 (*.bmp) (*.[bB][mM][pP])", "PNG 图像 (*.png) (*.[pP][nN][gG])"}));
  EXPECT_TRUE(QtNameFilters("").isEmpty());
  // A string of nothing but separators yields no filters, just like an empty one.
  EXPECT_TRUE(QtNameFilters("||").isEmpty());
  // A label with an empty pattern is dropped, and the pairing stays in step, so the entry after it
  // is still read correctly.
  EXPECT_EQ(QtNameFilters("No pattern||Any|*.*||"), Strings({"Any (*)"}));
}

TEST(FileDialogFilters, CaseBlindPatternsMatchAsTheDialogMatchesThem) {
  const QString pattern = QStringLiteral("*.[dD][lL][lL]");
  // The expression is anchored to the whole name: a.dllx has a letter too many, a.dl one too few,
  // and dll lacks the dot.
  const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern));
  for (const char* name : {"a.dll", "B.DLL", "c.Dll"})
    EXPECT_TRUE(match.match(QString::fromUtf8(name)).hasMatch()) << name;
  for (const char* name : {"a.dl", "dll", "a.dllx"})
    EXPECT_FALSE(match.match(QString::fromUtf8(name)).hasMatch()) << name;
}

TEST(OpenDialogResult, OneFileIsAPathSeveralAreAFolderAndNames) {
  const OpenDialogResult one = FromChosenFiles(ShapeOpenResult({QStringLiteral("/data/x/shell.dll")}));
  EXPECT_EQ(one.first, "/data/x/shell.dll");
  EXPECT_TRUE(one.names.empty());
  const OpenDialogResult three = FromChosenFiles(ShapeOpenResult(
      {QStringLiteral("/data/x/b.ico"), QStringLiteral("/data/x/a.dll"), QStringLiteral("/data/x/c.bmp")}));
  EXPECT_EQ(three.first, "/data/x");
  // The names keep the order in which they were chosen; they are not sorted.
  EXPECT_EQ(three.names, (std::vector<std::string>{"b.ico", "a.dll", "c.bmp"}));
  // In the root folder the folder is empty, so that folder + "/" + name is right.
  const OpenDialogResult root = FromChosenFiles(ShapeOpenResult({QStringLiteral("/a.dll"),
                                                                 QStringLiteral("/b.dll")}));
  EXPECT_EQ(root.first, "");
  EXPECT_EQ(root.names, (std::vector<std::string>{"a.dll", "b.dll"}));
}

// Runs act on the file dialog once it is up, then lets it finish. The dialogs ask for the
// desktop's own dialog; the tests get Qt's (TestApp), so the widgets can be driven.
void WhenDialogShows(std::function<void(QFileDialog&)> act) {
  // A zero timer fires once an event loop runs, which here is the dialog's own. This must
  // therefore be called before the blocking call that opens the dialog. The caller's locals
  // captured in act are still alive then, because the caller is waiting inside that call.
  QTimer::singleShot(0, [act = std::move(act)] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "no file dialog is up";
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontUseNativeDialog)) << "the desktop's dialog is refused";
    act(*dialog);
  });
}

TEST(FileDialogs, OpenAndSaveHandBackWhatWasChosen) {
  TestApp();
  TempDir temp;
  // Both files must exist, because the dialog's mode accepts only existing files.
  const std::string a = temp.write("a.dll", {1});
  const std::string b = temp.write("b.ico", {1});
  WhenDialogShows([&](QFileDialog& dialog) {
    EXPECT_EQ(dialog.directory().absolutePath().toStdString(), temp.path().string());
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
    // Several names go into the name field in quotes, separated by spaces, as Qt itself writes
    // them.
    dialog.selectFile(QStringLiteral("\"a.dll\" \"b.ico\""));
    // accept is protected in QFileDialog but public in QDialog; through the base reference the
    // virtual call still reaches the file dialog's own version.
    static_cast<QDialog&>(dialog).accept();  // as the Open or Save button does
  });
  const auto opened = RunOpenFileDialog(nullptr, text::kOpenFilter, temp.path().string());
  ASSERT_TRUE(opened.has_value());
  EXPECT_EQ(opened->first, temp.path().string());
  EXPECT_EQ(opened->names, (std::vector<std::string>{"a.dll", "b.ico"}));

  WhenDialogShows([&](QFileDialog& dialog) {
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    dialog.selectFile(QString::fromStdString(temp.file("out")));
    static_cast<QDialog&>(dialog).accept();  // as the Open or Save button does
  });
  // The typed name "out" has no extension, so the chosen type supplies it and the result is
  // out.ico with index 0.
  const std::optional<fw::SavedFile> saved = RunSaveFileDialog(nullptr, text::kSaveIconFilter, "ico");
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->path, temp.file("out.ico"));
  EXPECT_EQ(saved->type, 0u);

  // Cancelling gives an empty optional, not an empty result.
  WhenDialogShows([](QFileDialog& dialog) { dialog.reject(); });
  EXPECT_FALSE(RunOpenFileDialog(nullptr, text::kOpenFilter, std::nullopt).has_value());
}

// The user's hands on Qt's own save dialog: the name typed, a type picked from its list with
// the keyboard, the Save button.
void TypeName(QFileDialog& dialog, const QString& name) {
  // The name is the one Qt gives its own field; with the desktop's dialog there would be no such
  // child.
  auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(edit, nullptr);
  edit->setText(name);
}
void PickNextType(QFileDialog& dialog) {
  auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  ASSERT_NE(types, nullptr);
  // A key press counts as the user's choice, so the combo box emits the signals that the dialog
  // listens to; setting the index from code would not emit activated. One press moves from type 0
  // to type 1.
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(types, &down);
}
void PressSave(QFileDialog& dialog) {
  auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  ASSERT_NE(buttons, nullptr);
  QPushButton* save = buttons->button(QDialogButtonBox::Save);
  ASSERT_NE(save, nullptr);
  // Clicking the button takes the same path as a user, including the question about an existing
  // file.
  save->click();
}
QString NameTyped(QFileDialog& dialog) {
  auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  // A function that returns a value cannot use ASSERT, so a missing field gives an empty string
  // and the caller's comparison fails.
  return edit != nullptr ? edit->text() : QString();
}

// The type picked comes back as its index; a name without extension takes the type's own,
// one typed before the type was picked has it replaced, and the completion has the last word
// before the dialog asks about replacing a file.
TEST(FileDialogs, SaveHandsBackTheTypeChosenAndAsksAboutTheCompletedName) {
  TestApp();
  TempDir temp;
  const QString folder = QString::fromStdString(temp.path().string()) + QLatin1Char('/');
  struct Case {
    const char* typed;
    bool pickPng;
    const char* shownAfter;  // the name field once the type is picked
    const char* path;
    size_t type;
  };
  // A bare "plain" stays as typed in the field and gets its extension only on saving: .ico for
  // type 0, .png for type 1. In "was.ico" the extension is already there, so picking PNG rewrites
  // the field to "was.png" at once.
  const Case cases[] = {
      {"plain", false, "plain", "plain.ico", 0},
      {"plain", true, "plain", "plain.png", 1},
      {"was.ico", true, "was.png", "was.png", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    WhenDialogShows([&](QFileDialog& dialog) {
      // No starting folder is passed to the save call, so the dialog is moved to the temporary
      // folder here.
      dialog.setDirectory(folder);
      TypeName(dialog, QString::fromUtf8(c.typed));
      if (c.pickPng) PickNextType(dialog);
      EXPECT_EQ(NameTyped(dialog).toStdString(), c.shownAfter);
      PressSave(dialog);
    });
    const std::optional<fw::SavedFile> saved = RunSaveFileDialog(nullptr, text::kSaveIconFilter, "ico");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->path, temp.file(c.path));
    EXPECT_EQ(saved->type, c.type);
  }

  // A completed name that exists is asked about under that name, and kept only on Yes.
  const std::string existing = temp.write("icon.v2.png", {1});
  // Appends without looking for an extension, so "icon.v2" with type 1 becomes "icon.v2.png" and
  // ".v2" survives.
  const SaveNameCompleter complete = [](const std::string& typed, size_t type) {
    return typed + (type == 1 ? ".png" : ".ico");
  };
  // Nothing is written in either round, so the second one meets the same existing file.
  for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
    MessageBoxAnswerer answerer(answer);
    WhenDialogShows([&](QFileDialog& dialog) {
      dialog.setDirectory(folder);
      // The type is picked before the name is typed; the other way round, the pick could replace
      // ".v2" as if it were an extension.
      PickNextType(dialog);
      TypeName(dialog, QStringLiteral("icon.v2"));
      PressSave(dialog);
      // Refused: the dialog stays open with the completed name.
      if (dialog.isVisible()) dialog.reject();
    });
    const std::optional<fw::SavedFile> saved = RunSaveFileDialog(nullptr, text::kSaveIconFilter, "ico",
                                                                 complete);
    // Exactly one question is asked, and it names the completed file, not the bare name that was
    // typed.
    ASSERT_EQ(answerer.texts.size(), 1u);
    EXPECT_NE(answerer.texts[0].find("icon.v2.png"), std::string::npos) << answerer.texts[0];
    if (answer == MessageAnswer::Yes) {
      ASSERT_TRUE(saved.has_value());
      EXPECT_EQ(saved->path, existing);
      EXPECT_EQ(saved->type, 1u);
    } else {
      EXPECT_FALSE(saved.has_value());
    }
  }
}

TEST(FolderPicker, StartsAtTheTypedFolderOrItsNearestExistingParent) {
  TestApp();
  TempDir temp;
  std::filesystem::create_directories(temp.path() / "a" / "b");
  const std::string file = temp.write("a/file.bmp", {1});
  const QString root = QString::fromStdString(temp.path().string());
  struct Case {
    std::string typed;
    QString start;
  };
  // Outer spaces and a trailing slash are dropped. A missing path climbs until a folder exists:
  // a/missing/deeper, then a/missing, then a. A file counts as its folder, a path with nothing
  // existing ends at the root, and an empty one gives the current folder.
  const Case cases[] = {
      {temp.file("a/b"), root + "/a/b"},
      {"  " + temp.file("a/b") + "/  ", root + "/a/b"},
      {temp.file("a/missing/deeper/"), root + "/a"},
      {file, root + "/a"},
      {file + "/x", root + "/a"},
      {"/no-such-top-folder-here/x", QStringLiteral("/")},
      {"", QDir::currentPath()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(StartingFolder(c.typed), c.start);
  }
  // The picker itself opens there and hands back the folder chosen.
  WhenDialogShows([&](QFileDialog& dialog) {
    EXPECT_EQ(dialog.directory().absolutePath(), root + "/a");
    EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
    dialog.selectFile(root + "/a/b");
    static_cast<QDialog&>(dialog).accept();  // as the Open or Save button does
  });
  // The typed folder is missing, so the picker starts in its parent, but the result is the folder
  // chosen, not the starting one.
  EXPECT_EQ(BrowseForFolder(nullptr, "选择目录: ", temp.file("a/missing")), temp.file("a/b"));
}

TEST(MessageBoxes, TitleButtonsAndIconAsRequested) {
  TestApp();
  // The title of a message without a caption of its own is the application's name, so it is set
  // before the boxes are made.
  QCoreApplication::setApplicationName(QStringLiteral("Glyphcrate"));
  const MessageRequest question{msg::ClearQuestion{}, MessageButtons::YesNo, MessageIcon::Question};
  const auto box = CreateMessageBox(nullptr, ToBoxRequest(question));
  EXPECT_EQ(box->windowTitle().toStdString(), "Glyphcrate");
  EXPECT_EQ(box->text().toStdString(), "您想要清除已经载入的资源吗?");
  EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(box->icon(), QMessageBox::Question);
  // Escape or closing the window counts as No, so leaving the question unanswered does not clear
  // anything.
  EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::No));

  const MessageRequest warning{msg::NotBitmapCompatible{}, MessageButtons::YesNo, MessageIcon::None};
  // This message brings its own caption, which replaces the application's name.
  EXPECT_EQ(CreateMessageBox(nullptr, ToBoxRequest(warning))->windowTitle().toStdString(), "警告");
  EXPECT_EQ(CreateMessageBox(nullptr, ToBoxRequest(warning))->icon(), QMessageBox::NoIcon);
  const MessageRequest error{msg::FolderMissing{"/x/"}, MessageButtons::Ok, MessageIcon::Error};
  const auto errorBox = CreateMessageBox(nullptr, ToBoxRequest(error));
  EXPECT_EQ(errorBox->text().toStdString(), "目录不存在: /x/");
  EXPECT_EQ(errorBox->standardButtons(), QMessageBox::Ok);
  EXPECT_EQ(errorBox->icon(), QMessageBox::Critical);
  // A reason goes on a line of its own under the program's text.
  const MessageRequest failedOpen{msg::CannotOpenFile{"/x/a.dll", "No such file or directory"},
                                  MessageButtons::Ok, MessageIcon::Error};
  EXPECT_EQ(CreateMessageBox(nullptr, ToBoxRequest(failedOpen))->text().toStdString(),
            "无法打开文件: /x/a.dll\nNo such file or directory");
  // So does what a load left out: the pictures of a file that could not be made, and why.
  msg::PicturesLeftOut leftOut;
  // The entry holds the path, the number of pictures and the error; the count 2 and the error's
  // text end up in one line after the path.
  leftOut.picturesFailed = {{"/x/a.dll", 2, Error{ErrorCode::OutOfRange, "icon #3: no data"}}};
  EXPECT_EQ(CreateMessageBox(nullptr, ToBoxRequest({leftOut, MessageButtons::Ok, MessageIcon::Warning}))
                ->text()
                .toStdString(),
            "部分图片未能载入。\n/x/a.dll: 2 pictures could not be made: icon #3: no data");

  // Running one gives the button chosen.
  QTimer::singleShot(0, [] {
    // The box runs its own loop, in which this timer fires; the click is what lets the call below
    // return.
    if (auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
      shown->button(QMessageBox::Yes)->click();
  });
  EXPECT_EQ(ShowDocumentMessage(nullptr, question), MessageAnswer::Yes);
}

TEST(ShellTargets, AddressesStayAddressesAndPathsBecomeFiles) {
  EXPECT_EQ(ShellTarget("https://example.org/feedback"),
            QUrl(QStringLiteral("https://example.org/feedback")));
  // Any address with a scheme stays an address, not just web ones.
  EXPECT_EQ(ShellTarget("mailto:me@example.org").scheme().toStdString(), "mailto");
  EXPECT_EQ(ShellTarget("/opt/glyphcrate/Readme.rtf"),
            QUrl::fromLocalFile(QStringLiteral("/opt/glyphcrate/Readme.rtf")));
  EXPECT_TRUE(ShellTarget("Readme.rtf").isLocalFile());
  // A relative name is made absolute, so what is opened is a full path.
  EXPECT_TRUE(QDir::isAbsolutePath(ShellTarget("Readme.rtf").toLocalFile()));
  std::vector<QUrl> opened;
  {
    ScopedShellOpener scope([&](const QUrl& url) {
      opened.push_back(url);
      // The opener's false has to come back as the result of ShellExecute, so a failed opening is
      // visible to the caller.
      return false;
    });
    EXPECT_FALSE(ShellExecute("https://example.org/"));
  }
  EXPECT_EQ(opened.size(), 1u);
}

TEST(DialogUnits, MappedByTheFontsAverageWidthAndHeight) {
  TestApp();
  const DialogBaseUnits units{6, 13};
  // Horizontal units are quarters of the average width and vertical ones eighths of the height,
  // rounded to nearest: 200 * 6 / 4 = 300, 39 * 13 / 8 = 63.375 gives 63, 50 * 6 / 4 = 75, and 14
  // * 13 / 8 = 22.75 gives 23.
  EXPECT_EQ(MapDialogRect(units, 200, 39, 50, 14), QRect(300, 63, 75, 23));
  // The half rounds up: 257 * 6 / 4 = 385.5 gives 386. 91 * 13 / 8 = 147.875 gives 148.
  EXPECT_EQ(MapDialogRect(units, 0, 0, 257, 91), QRect(0, 0, 386, 148));
  QFont font;
  font.setPixelSize(13);
  const DialogBaseUnits measured = BaseUnitsOf(font);
  EXPECT_EQ(measured.y, QFontMetrics(font).height());
  // The average width depends on the font the machine supplies, so only its sign is checked.
  EXPECT_GT(measured.x, 0);
}

TEST(BusyCursor, NestedCallsRestoreOnceAndAStrayEndChangesNothing) {
  TestApp();
  BusyCursor busy;
  // An End without a Begin must not push the depth below zero, or the next Begin would be used up
  // just getting back to it.
  busy.End();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  busy.Begin();
  busy.Begin();
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  busy.End();
  // The depth went from 2 to 1, so the outer call still keeps the wait cursor.
  EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
  busy.End();
  // Null means that nothing is left on Qt's stack of override cursors after the outermost End.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(busy.Depth(), 0);
}

TEST(IdleTime, RunsWhenTheLoopWaitsAndNeverInsideItself) {
  TestApp();
  int nested = 0;
  // The work has to call the processor that owns it, which does not exist yet when the lambda is
  // written. The pointer is filled in right after construction and before the loop starts, so the
  // work never sees it null.
  IdleProcessor* self = nullptr;
  IdleProcessor idle([&] {
    if (!self->RunIdle()) ++nested;  // the work cannot start itself again
  });
  self = &idle;
  QEventLoop loop;
  // Ends the loop after 50 ms; the idle work gets its turns in the waiting time before that.
  QTimer::singleShot(50, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_GT(idle.Runs(), 0);
  // Every run tried once to start another and was refused, so the two counts agree.
  EXPECT_EQ(nested, idle.Runs());
}

}  // namespace
}  // namespace glyph::test
