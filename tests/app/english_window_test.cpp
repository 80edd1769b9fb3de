// The window under its English catalogue, as the program installs it for an English (or any
// other non-Chinese) locale: menus, toolbar tips, status texts, the About box, the batch
// dialog and the document's messages all in English, no Chinese character left anywhere;
// and the choice of language from the locale variables.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QTranslator>

#include "app/about_dlg.h"
#include "app/app_resources.h"
#include "app/document_ui_mapping.h"
#include "app/save_images_window.h"
#include "commands/command_ids.h"
#include "document/document_texts.h"
#include "document/save_images_dlg.h"
#include "framework/status_bar.h"
#include "framework/tool_bar.h"
#include "framework/window_language.h"
#include "framework/window_translators.h"
#include "shell_fixture.h"
#include "view/status_texts.h"
#include "win32/files/data_folder.h"

namespace glyph::test {
namespace {

using namespace cmd;

std::string EnglishCatalogue() { return ProgramDataFolder() + '/' + kEnglishCatalogue; }

bool HasChinese(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // Ideographs, CJK punctuation ("。") and full-width forms.
    if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3000 && u <= 0x303F) || (u >= 0xFF00 && u <= 0xFFEF))
      return true;
  }
  return false;
}

// The English catalogue installed for the test's lifetime, as the program installs it.
class EnglishCatalogueScope {
 public:
  EnglishCatalogueScope() {
    TestApp();
    loaded = translator.load(QString::fromStdString(EnglishCatalogue()));
    if (loaded) QCoreApplication::installTranslator(&translator);
  }
  ~EnglishCatalogueScope() { QCoreApplication::removeTranslator(&translator); }
  bool loaded = false;

 private:
  QTranslator translator;
};

// Every text a person meets on a widget and the widgets inside it: labels, buttons, edits,
// titles, and the actions' texts, prompts and tips.
void CollectTexts(const QWidget& widget, std::vector<QString>& texts) {
  texts.push_back(widget.windowTitle());
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) texts.push_back(label->text());
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) texts.push_back(button->text());
  if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) texts.push_back(edit->text());
  for (const QAction* action : widget.actions()) {
    texts.push_back(action->text());
    texts.push_back(action->statusTip());
    texts.push_back(action->toolTip());
    if (action->menu() != nullptr) CollectTexts(*action->menu(), texts);
  }
  for (const QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    CollectTexts(*child, texts);
}

void ExpectNoChinese(const QWidget& widget) {
  std::vector<QString> texts;
  CollectTexts(widget, texts);
  for (const QString& text : texts) EXPECT_FALSE(HasChinese(text)) << text.toStdString();
}

// A control of a fixed-size dialog shows its whole text. A push button's size hint has a
// floor of the style's own, so a button is measured by its text.
void ExpectWholeTextsShown(const QWidget& dialog) {
  for (const QWidget* control : dialog.findChildren<QWidget*>()) {
    const std::string text = control->property("text").toString().toStdString();
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
      EXPECT_LT(button->fontMetrics().horizontalAdvance(button->text()), button->width()) << text;
    } else if (qobject_cast<const QLabel*>(control) != nullptr ||
               qobject_cast<const QCheckBox*>(control) != nullptr) {
      EXPECT_GE(control->width(), control->sizeHint().width()) << text;
    }
  }
}

class EnglishShellTest : public ShellTest {
 protected:
  void SetUp() override { ASSERT_TRUE(english.loaded) << "cannot load " << EnglishCatalogue(); }
  EnglishCatalogueScope english;
};

TEST_F(EnglishShellTest, MenusToolbarAndStatusBarSpeakEnglish) {
  ASSERT_TRUE(Start({SampleModule()}));
  Idle();
  CMainFrame& frame = *Frame();
  std::vector<std::string> menus;
  for (const QAction* action : frame.menuBar()->actions()) menus.push_back(action->text().toStdString());
  EXPECT_EQ(menus, (std::vector<std::string>{"&File", "&Edit", "&View", "&Help"}));
  struct Item {
    uint32_t id;
    const char* text;
  };
  const Item items[] = {
      {ID_FILE_OPEN, "&Open...\tCtrl+O"},
      {ID_FILE_SAVE_ICONS_GROUPED, "Save all icons by group..."},
      {ID_EDIT_ALL_BITMAPS_TO_ICONS, "Convert all bitmaps to icons"},
      {ID_VIEW_STANDARD_ICONS, "Standard icons only"},
      {ID_APP_EXIT, "E&xit"},
  };
  for (const Item& item : items) {
    ASSERT_FALSE(frame.ActionsOf(item.id).empty()) << item.id;
    EXPECT_EQ(frame.ActionsOf(item.id).front()->text().toStdString(), item.text);
  }
  // The feedback item is worded around the maker's address.
  ASSERT_FALSE(frame.ActionsOf(ID_HELP_FEEDBACK).empty());
  EXPECT_EQ(frame.ActionsOf(ID_HELP_FEEDBACK).front()->text().toStdString(),
            std::string("Give feedback (") + GLYPHCRATE_WEB_SITE + ")");
  EXPECT_EQ(frame.ActionsOf(ID_VIEW_STANDARD_ICONS).front()->statusTip().toStdString(),
            "Show only the standard icons of 32 x 32 pixels");
  // The toolbar's tips and what a screen reader calls its buttons.
  const QList<QAction*> buttons = frame.toolBar->actions();
  ASSERT_EQ(buttons.size(), 4);
  EXPECT_EQ(buttons[0]->toolTip().toStdString(), "Open");
  EXPECT_EQ(buttons[1]->statusTip().toStdString(), "Save the active document");
  // The message pane: the summary of the sample's pictures.
  const std::string summary = frame.statusBar->PaneText(0).toStdString();
  EXPECT_EQ(summary, View()->StatusText());
  EXPECT_EQ(summary.rfind("Showing: all pictures.   Pictures: ", 0), 0u) << summary;
  ExpectNoChinese(frame);
}

TEST(EnglishWindow, StatusTextsAreEnglishWithTheirArgumentsAsTheyAre) {
  EnglishCatalogueScope english;
  ASSERT_TRUE(english.loaded);
  EXPECT_EQ(SummaryText(0, 3, 1, 2), "Showing: standard icons only.   Standard icons: 1");
  EXPECT_EQ(SummaryText(1, 3, 1, 2), "Showing: all pictures.   Pictures: 5 (3 icons, 2 bitmaps)");
  EXPECT_EQ(SummaryText(2, 3, 1, 2), "Showing: bitmaps only.   Bitmaps: 2");
  EXPECT_EQ(SummaryText(3, 3, 1, 2), "Showing: icons only.   Icons: 3");
  ImageItem item;
  item.kind = ImageKind::Bitmap;
  item.width = 48;
  item.height = 16;
  item.planes = 1;
  item.bitCount = 24;
  // A '%1' and bytes that are not UTF-8 in the path stay exactly as they are.
  const std::string path = "/data/%1 \xff\xfe.dll";
  item.SetSourcePath(path);
  EXPECT_EQ(SelectionText(item), "Type: bitmap, 48 x 16, 24 bpp, from the file: " + path);
}

TEST(EnglishWindow, AboutBoxAndBatchDialogSpeakEnglishAndShowTheirWholeTexts) {
  EnglishCatalogueScope english;
  ASSERT_TRUE(english.loaded);
  CAboutDlg about;
  EXPECT_EQ(about.versionLabel->text().toStdString(), "Glyphcrate version 2.0");
  EXPECT_EQ(about.okButton->text().toStdString(), "OK");
  EXPECT_EQ(about.contactText, std::string("E-mail: ") + GLYPHCRATE_EMAIL);
  ExpectNoChinese(about);
  ExpectWholeTextsShown(about);

  CSaveImagesDlg values;
  SaveImagesWindow window(values);
  EXPECT_EQ(window.windowTitle().toStdString(), "Save pictures in a batch");
  EXPECT_EQ(window.savePngBox->text().toStdString(), "Save as PNG images");
  EXPECT_EQ(window.cancelButton->text().toStdString(), "Cancel");
  ExpectNoChinese(window);
  ExpectWholeTextsShown(window);
  // The labels grew into the room left of the edits, never over them.
  EXPECT_LE(window.folderLabel->geometry().right(), window.folderEdit->geometry().left());
  EXPECT_LE(window.prefixLabel->geometry().right(), window.prefixEdit->geometry().left());
}

TEST(EnglishWindow, DocumentMessagesAreWordedInEnglishAroundTheirReasons) {
  EnglishCatalogueScope english;
  ASSERT_TRUE(english.loaded);
  struct Case {
    Message message;
    const char* text;
    const char* detail;
    const char* caption;  // nullptr: the application's title
  };
  msg::PicturesLeftOut leftOut;
  leftOut.overLimit = 2;
  leftOut.limitBytes = 64ull << 20;
  const Case cases[] = {
      {msg::ClearQuestion{}, "Do you want to clear the pictures loaded already?", "", nullptr},
      {msg::ConversionFailed{}, "The conversion failed.", "", nullptr},
      {msg::NotBitmapCompatible{},
       "The selected icon's format is not bitmap-compatible: part of the picture changes in the conversion.\n"
       "Convert it all the same?",
       "", "Warning"},
      {msg::ConvertedCount{7}, "Converted: 7", "", nullptr},
      {msg::FolderMissing{"/tmp/gone"}, "The folder does not exist: /tmp/gone", "", nullptr},
      {msg::CreateFolderFailed{"/root/x", 13}, "Cannot create the folder: /root/x", "", nullptr},
      {msg::PrefixHasSlash{"a/b"}, "A file name prefix cannot contain \"/\": a/b", "", nullptr},
      {msg::SaveFailed{3, 184, "/out/x.ico", "No space left on device"},
       "Saving failed: saved 3 of 184 files.\n/out/x.ico: No space left on device", "", nullptr},
      {msg::CannotOpenFile{"/gone.dll", "No such file or directory"}, "Cannot open the file: /gone.dll",
       "No such file or directory", nullptr},
      {leftOut, "Some pictures could not be loaded.",
       "2 pictures skipped: their pixels would pass the limit of 64 MiB for one open", nullptr},
      {msg::CursorsLeftOut{3}, "An icon file holds no cursors; cursors not saved: 3", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const MessageWording wording = WindowWordingOf(c.message);
    EXPECT_EQ(wording.text, c.text);
    EXPECT_EQ(wording.detail, c.detail);
    EXPECT_EQ(wording.caption, c.caption ? std::optional<std::string>(c.caption) : std::nullopt);
  }
  // The file dialogs' filters keep their patterns.
  EXPECT_EQ(DocumentText(text::kSaveBitmapFilter), "Bitmap files (*.bmp)|*.bmp|PNG images (*.png)|*.png||");
  EXPECT_EQ(DocumentText(text::kOpenFilter),
            "All resource files (.exe; .dll)|*.exe;*.dll|Programs (*.exe)|*.exe|DLL files (*.dll)|*.dll|"
            "Icon files (*.ico)|*.ico|Cursor files (*.cur)|*.cur|Animated cursor files (*.ani)|*.ani|"
            "Bitmap files (.bmp; .dib)|*.bmp;*.dib|"
            "PNG images (*.png)|*.png|Compiled resource files (*.res)|*.res|All files (*.*)|*.*||");
}

TEST(EnglishWindow, TheInstalledTranslatorsFollowTheLanguage) {
  TestApp();
  const auto translated = [] { return QCoreApplication::translate("glyph::Menu", "文件(&F)").toStdString(); };
  const auto removeInstalled = [] {
    // The program's translators belong to the application; deleting one uninstalls it.
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>())
      delete translator;
  };
  EXPECT_FALSE(InstallWindowTranslators(WindowLanguage::English, "/nonexistent/glyphcrate_en.qm"));
  EXPECT_EQ(translated(), "文件(&F)");
  EXPECT_TRUE(InstallWindowTranslators(WindowLanguage::Chinese, EnglishCatalogue()));
  EXPECT_EQ(translated(), "文件(&F)");
  removeInstalled();
  EXPECT_TRUE(InstallWindowTranslators(WindowLanguage::English, EnglishCatalogue()));
  EXPECT_EQ(translated(), "&File");
  removeInstalled();
  EXPECT_EQ(translated(), "文件(&F)");
}

TEST(WindowLanguageChoice, FollowsTheLocaleVariablesAsTheCLibraryRanksThem) {
  using enum WindowLanguage;
  struct Case {
    LocaleVariables variables;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    WindowLanguage language;
  };
  const Case cases[] = {
      // No locale, C and POSIX: the program's own texts, whatever LANGUAGE says.
      {{"", "", "", ""}, Chinese},
      {{"", "", "", "C"}, Chinese},
      {{"", "", "", "C.UTF-8"}, Chinese},
      {{"en_US", "POSIX", "", ""}, Chinese},
      {{"en", "", "", "C.utf8"}, Chinese},
      // The locale: LC_ALL before LC_MESSAGES before LANG.
      {{"", "", "", "zh_CN.UTF-8"}, Chinese},
      {{"", "", "", "zh_TW.Big5"}, Chinese},
      {{"", "", "", "en_US.UTF-8"}, English},
      {{"", "", "", "de_DE.UTF-8"}, English},
      {{"", "", "en_GB.UTF-8", "zh_CN.UTF-8"}, English},
      {{"", "zh_CN.UTF-8", "en_GB.UTF-8", "en_US.UTF-8"}, Chinese},
      {{"", "", "C", "en_US.UTF-8"}, Chinese},
      // LANGUAGE first, its first entry that names a language the window has.
      {{"en_US", "", "", "zh_CN.UTF-8"}, English},
      {{"zh_CN:en", "", "", "en_US.UTF-8"}, Chinese},
      {{"de:fr:zh_TW", "", "", "en_US.UTF-8"}, Chinese},
      {{"::en@quot", "", "", "zh_CN.UTF-8"}, English},
      {{"de:fr", "", "", "zh_CN.UTF-8"}, Chinese},
      {{"de:fr", "", "", "fr_FR.UTF-8"}, English},
  };
  for (const Case& c : cases) {
    const LocaleVariables& v = c.variables;
    SCOPED_TRACE("LANGUAGE=" + v.language + " LC_ALL=" + v.lcAll + " LC_MESSAGES=" + v.lcMessages +
                 " LANG=" + v.lang);
    EXPECT_EQ(WindowLanguageFor(v), c.language);
  }
}

}  // namespace
}  // namespace glyph::test
