// A load one of whose files gives no picture says so in one message after the load: the
// first such file and why, how many more gave none, and what the load left out besides.
#include "document/doc_fixtures.h"
#include "document/doc_test_base.h"
#include "document/document_texts.h"
#include "document/load_notes.h"
#include "document/message_wording.h"
#include "support/broken_modules.h"
#include "support/byte_builder.h"
#include "support/pe_builder.h"

namespace glyph::test {
namespace {

using namespace std::string_literals;

class DocNothingLoaded : public DocTest {
 protected:
  std::vector<uint8_t> Image() const {
    const std::vector<uint8_t> ico = IcoFileBytes({32});
    return {ico.begin() + 22, ico.end()};
  }
  // A bitmap file whose header says its pixels are JPEG data.
  std::vector<uint8_t> JpegBmp() const {
    std::vector<uint8_t> bmp = BmpFileBytes(3, 3);
    put32(bmp, 14 + 16, 4);  // biCompression: BI_JPEG
    return bmp;
  }
  const ShownMessage& OnlyMessage() const {
    EXPECT_EQ(ui.messages.size(), 1u);
    return ui.messages.back();
  }
};

// Opened as a recent file or from the command line: the caption and the recent-file list
// switch to it as before, and one message names it with the reason under it.
TEST_F(DocNothingLoaded, EachKindOfFileThatGivesNothingSaysWhy) {
  const std::vector<uint8_t> noPictures = buildPe({{uint16_t{10}, uint16_t{1}, 0, {1, 2, 3, 4}}});
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
    std::string reason;  // empty: from what the load noted of the file
  };
  const Case cases[] = {
      {"notes.txt", {'h', 'i'}, "not a PE or NE module"},
      {"data.dll", noPictures, "no icons or bitmaps"},
      {"type3.ico", {0, 0, 3, 0, 1, 0}, "not an icon file (reserved field 0, type 3)"},
      {"cut.cur", {0, 0, 2, 0, 1, 0}, "image 1: its directory entry lies past the end of the file"},
      {"photo.bmp", JpegBmp(), ""},
      {"broken.dll", moduleWithUnreadableIcons(Image(), 0, 2), ""},
  };
  for (const Case& c : cases) {
    ui.messages.clear();
    const std::string path = dir.write(c.name, c.bytes);
    ASSERT_TRUE(doc->OnOpenDocument(path)) << c.name;
    EXPECT_EQ(doc->icons.Count() + doc->bitmaps.Count(), 0) << c.name;
    EXPECT_EQ(ui.recentFiles.front(), path);
    const ShownMessage& told = OnlyMessage();
    EXPECT_EQ(told.id(), MessageId::NothingLoaded) << c.name;
    EXPECT_EQ(told.buttons, MessageButtons::Ok);
    EXPECT_EQ(told.icon, MessageIcon::Warning);
    EXPECT_EQ(told.text, text::kNothingLoaded + path);
    EXPECT_FALSE(told.caption.has_value());
    if (!c.reason.empty()) {
      EXPECT_EQ(told.detail, c.reason) << c.name;
    } else {
      // The reader's own words, once: no second box, no line that says it again.
      EXPECT_FALSE(told.detail.empty()) << c.name;
      EXPECT_EQ(told.detail.find('\n'), std::string::npos) << told.detail;
    }
  }
  EXPECT_NE(ui.messages.back().detail.find("2 resources left out: "), std::string::npos)
      << ui.messages.back().detail;
  ui.messages.clear();
  ui.openResult = OpenDialogResult{Folder() + "photo.bmp", {}};
  doc->OnFileOpen();
  EXPECT_EQ(ui.pathName, Folder() + "photo.bmp");
  EXPECT_NE(OnlyMessage().detail.find("JPEG"), std::string::npos) << OnlyMessage().detail;
}

// Several files: one message naming the first that gave nothing, counting the others, with
// what the load left out of the rest on a line of its own.
TEST_F(DocNothingLoaded, ABatchGivesOneMessageForAllItsFiles) {
  dir.write("notes.txt", {'h', 'i'});
  dir.write("good.ico", IcoFileBytes({16}));
  dir.write("data.dll", buildPe({{uint16_t{10}, uint16_t{1}, 0, {1, 2, 3, 4}}}));
  const std::string partial = dir.write("partial.dll", moduleWithUnreadableIcons(Image(), 1, 2));
  doc->LoadDroppedFiles({Folder() + "notes.txt", Folder() + "good.ico", Folder() + "data.dll", partial});
  EXPECT_EQ(doc->icons.Count(), 2);
  const ShownMessage& told = OnlyMessage();
  EXPECT_EQ(told.id(), MessageId::NothingLoaded);
  EXPECT_EQ(told.text, text::kNothingLoaded + Folder() + "notes.txt");
  const std::string others = text::kNothingLoadedMoreBefore + "1"s + text::kNothingLoadedMoreAfter;
  const std::string besides = text::kPicturesLeftOut + " "s + partial + ": 2 resources left out: ";
  const std::string expected = "not a PE or NE module\n" + others + "\n" + besides;
  EXPECT_EQ(told.detail.substr(0, expected.size()), expected) << told.detail;

  // Every file gave pictures: nothing to say but the question whether to clear.
  ui.messages.clear();
  LoadBatch(Folder(), {"good.ico", "good.ico"});
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].id(), MessageId::ClearQuestion);
}

// A module all of whose pictures pass the limit of the load: the file's reason says so, and
// nothing else is said of them.
TEST_F(DocNothingLoaded, PicturesOverTheLimitAreTheFilesReason) {
  doc->pixelBudgetBytes = 16;
  const std::string path = dir.write("big.dll", moduleWithUnreadableIcons(Image(), 2, 0));
  LoadBatch(Folder(), {"big.dll"});
  EXPECT_EQ(doc->icons.Count(), 0);
  EXPECT_EQ(doc->LastLoad().skippedPictures(), 2);
  const ShownMessage& told = OnlyMessage();
  EXPECT_EQ(told.text, text::kNothingLoaded + path);
  EXPECT_EQ(told.detail, "2 pictures skipped: their pixels would pass the limit of 0 MiB for one open");
}

}  // namespace
}  // namespace glyph::test
