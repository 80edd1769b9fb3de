// An icon set from one picture in the window: a large PNG opened alone, the save of all icons
// into one file, sizes typed in the line of its dialog; the file is the command line's.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "app/icon_set_line.h"
#include "cli/cli_runner.h"
#include "commands/command_ids.h"
#include "shell_fixture.h"
#include "support/png_encoder.h"
#include "win32/images/image_handles.h"

namespace glyph::test {
namespace {

// A 1024-pixel picture with soft edges: alpha from 0 at the corners to 255 in the middle,
// colours that change across it.
std::vector<uint8_t> LargePicture() {
  constexpr uint32_t kSide = 1024;
  std::vector<uint8_t> rgba(size_t{kSide} * kSide * 4);
  for (uint32_t y = 0; y < kSide; ++y) {
    for (uint32_t x = 0; x < kSide; ++x) {
      uint8_t* p = &rgba[(size_t{y} * kSide + x) * 4];
      // Distance in pixels to the nearest of the four sides: 0 along the whole border, 511 at the
      // centre.
      const uint32_t edge = std::min(std::min(x, kSide - 1 - x), std::min(y, kSide - 1 - y));
      p[0] = static_cast<uint8_t>(x / 4);
      p[1] = static_cast<uint8_t>(y / 4);
      p[2] = static_cast<uint8_t>((x ^ y) & 0xFF);
      // Alpha rises by 2 per pixel inwards, so edge 10 gives 20 and edge 127 gives 254. The clamp
      // has to come before the narrowing cast: at edge 128 the product is 256, which would wrap to
      // 0 and punch a transparent ring into the picture.
      p[3] = static_cast<uint8_t>(std::min<uint32_t>(edge * 2, 255));
    }
  }
  return encodeRgbaPng(kSide, kSide, rgba);
}

// Borrowed pointers into the open dialog, which owns the widgets, so they are good only while it
// lives. With no modal file dialog up, all four stay null.
struct SaveDialogParts {
  QFileDialog* dialog = nullptr;
  QLineEdit* name = nullptr;
  QLineEdit* sides = nullptr;
  QPushButton* save = nullptr;
};

// Works only while the dialog's modal loop is running, which is why the tests call it from a
// timer. The parts are found by object name, so the dialog has to be Qt's own widget dialog; a
// native one has no such children. Callers check sides before using the rest.
SaveDialogParts OpenSaveDialog() {
  SaveDialogParts parts;
  parts.dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
  if (parts.dialog == nullptr) return parts;
  parts.name = parts.dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  parts.sides = parts.dialog->findChild<QLineEdit*>(QStringLiteral("saveDialogLine"));
  parts.save =
      parts.dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Save);
  return parts;
}

TEST_F(ShellTest, SizesTypedInTheOneFileSaveWriteTheIconSetTheCommandLineWrites) {
  const TempDir temp;
  const std::string png = temp.write("app-1024.png", LargePicture());
  ASSERT_TRUE(Start({png}));
  ASSERT_EQ(Doc()->bitmaps.Count(), 1);
  ASSERT_EQ(Doc()->icons.Count(), 0);
  EXPECT_FALSE(Frame()->Router().IsEnabled(cmd::ID_FILE_SAVE_ICONS_ONE_FILE)) << "no icon shown yet";
  ASSERT_TRUE(Frame()->OnCommand(cmd::ID_EDIT_ALL_BITMAPS_TO_ICONS));
  ASSERT_EQ(Doc()->icons.Count(), 1);
  EXPECT_TRUE(Frame()->Router().IsEnabled(cmd::ID_FILE_SAVE_ICONS_ONE_FILE));

  // Counted after the conversion, so the document's new icon is part of the baseline and the later
  // comparison sees only what the save itself leaves behind.
  const size_t live = LiveObjectCount();
  MessageBoxAnswerer answerer(MessageAnswer::Ok);
  bool refusedAndStayedOpen = false;
  QString offered;
  // Queued before the command because OnCommand blocks inside the dialog; the dialog's own event
  // loop then runs this lambda. The locals captured by reference are still alive, since the
  // command returns only after the dialog has closed.
  QTimer::singleShot(0, [&] {
    const SaveDialogParts parts = OpenSaveDialog();
    ASSERT_NE(parts.sides, nullptr);
    offered = parts.sides->text();
    const QList<QLabel*> labels = parts.dialog->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](QLabel* label) {
      return label->buddy() == parts.sides && label->text() == QStringLiteral("生成图标尺寸(&Z):");
    })) << "the line is named for screen readers";
    parts.dialog->setDirectory(QString::fromStdString(temp.path().string()));
    parts.name->setText(QStringLiteral("app"));
    // 16 is a valid side but 300 is above 256, and one bad number refuses the whole text.
    parts.sides->setText(QStringLiteral("16,300"));
    parts.save->click();  // refused with a message, the dialog stays
    refusedAndStayedOpen = parts.dialog->isVisible() && !std::filesystem::exists(temp.file("app.ico"));
    // The uneven spaces are deliberate: the text must give the same six sides as the unspaced list
    // passed to the command line below.
    parts.sides->setText(QStringLiteral("16, 24,32,48,64 ,256"));
    parts.save->click();
  });
  EXPECT_TRUE(Frame()->OnCommand(cmd::ID_FILE_SAVE_ICONS_ONE_FILE));
  EXPECT_TRUE(offered.isEmpty()) << "left empty, the icons are saved as they are";
  EXPECT_TRUE(refusedAndStayedOpen);
  // One message over both clicks: the refusal raised it, and the corrected sizes raised none.
  ASSERT_EQ(answerer.texts.size(), 1u);
  EXPECT_EQ(answerer.texts[0],
            "图标尺寸无效: 16,300\n请输入 1 到 256 之间的边长, 以逗号分隔, 例如 16,24,32,48,64,256。");
  EXPECT_EQ(Doc()->icons.Count(), 1) << "the document keeps its picture";
  EXPECT_EQ(LiveObjectCount(), live) << "the sets are released";

  const std::vector<unsigned char> window = readFile(temp.file("app.ico"));
  ASSERT_GT(window.size(), 6u);
  // An ICO file opens with a 6-byte header whose bytes 4 and 5 hold the image count, low byte
  // first. One picture at six sizes gives 6 in the low byte.
  EXPECT_EQ(window[4], 6) << "six images";
#ifdef GLYPHCRATE_CLI
  const std::string cliOut = temp.file("cli.ico");
  const CliRun run = RunCli({"save-one-file", "--bitmaps-to-icons", "--sizes", "16,24,32,48,64,256",
                             "--output", cliOut, png});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(window == readFile(cliOut)) << "byte for byte as the command line";
#endif
}

// With icons shown the line may stay empty, and the save is the one it always was.
TEST_F(ShellTest, TheOneFileSaveWithTheLineLeftEmptySavesTheIconsAsTheyAre) {
  ASSERT_TRUE(Start({SampleModule()}));
  const TempDir temp;
  // A non-empty start value, so that an empty result proves the lambda ran and read the line.
  QString offered = QStringLiteral("unset");
  QTimer::singleShot(0, [&] {
    const SaveDialogParts parts = OpenSaveDialog();
    ASSERT_NE(parts.sides, nullptr);
    offered = parts.sides->text();
    parts.dialog->setDirectory(QString::fromStdString(temp.path().string()));
    parts.name->setText(QStringLiteral("all"));
    parts.save->click();
  });
  EXPECT_TRUE(Frame()->OnCommand(cmd::ID_FILE_SAVE_ICONS_ONE_FILE));
  EXPECT_TRUE(offered.isEmpty());
  const std::vector<unsigned char> window = readFile(temp.file("all.ico"));
  ASSERT_GT(window.size(), 6u);
  // Both count bytes are joined here because a module can hold more than 255 icons: 300 is stored
  // as 0x2C, 0x01.
  EXPECT_EQ(window[4] | (window[5] << 8), Doc()->icons.Count());
}

// An empty list comes back both for empty text and for text that is refused, so the list alone
// can't tell them apart. The line's problem() does: blanks give no message, while "16;32" gives
// one.
TEST(IconSetLine, ReadsSidesAsTheCommandLineDoesWithSpacesAroundThem) {
  // The second case keeps the typed order and drops the repeated 48. Spaces are accepted around a
  // number but not inside it, so "1 6" is refused, as are an empty item and the sides just outside
  // 1 to 256.
  const std::pair<const char*, std::vector<uint32_t>> cases[] = {
      {"16,24,32,48,64,256", {16, 24, 32, 48, 64, 256}},
      {" 48 , 16,48", {48, 16}},
      {"", {}},
      {"16,,32", {}},
      {"1 6", {}},
      {"0", {}},
      {"257", {}},
      {"16,x", {}},
  };
  for (const auto& [text, sides] : cases) EXPECT_EQ(IconSetSidesOf(QString::fromUtf8(text)), sides) << text;
  const SaveDialogLine line = IconSetLine();
  EXPECT_TRUE(line.text.isEmpty());
  EXPECT_TRUE(line.problem(QStringLiteral("  ")).isEmpty()) << "left empty: the icons as they are";
  EXPECT_TRUE(line.problem(QStringLiteral("16, 32")).isEmpty());
  EXPECT_FALSE(line.problem(QStringLiteral("16;32")).isEmpty());
}

}  // namespace
}  // namespace glyph::test
