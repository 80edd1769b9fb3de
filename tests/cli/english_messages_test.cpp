// The command-line tool's words for the document's messages: English for every id, from
// the same arguments as the window's.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "cli/english_messages.h"
#include "document/load_notes.h"
#include "support/sample_messages.h"

namespace glyph::test {
namespace {

// The first code point in text from a CJK block (ideographs, their punctuation such as
// "。", kana, Hangul, full-width forms), or 0 when there is none.
char32_t FirstCjk(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? byte : byte & (0x7F >> length);
    for (size_t k = 1; k < length && i + k < text.size(); ++k) {
      point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    const bool cjk = (point >= 0x2E80 && point <= 0x9FFF) || (point >= 0xAC00 && point <= 0xD7AF) ||
                     (point >= 0xF900 && point <= 0xFAFF) || (point >= 0xFE30 && point <= 0xFE4F) ||
                     (point >= 0xFF00 && point <= 0xFFEF) || point >= 0x20000;
    if (cjk) return point;
    i += length;
  }
  return 0;
}

TEST(EnglishMessages, NoMessageOfTheDocumentReachesTheTerminalInChinese) {
  ASSERT_NE(FirstCjk("部分图片未能载入。"), 0u) << "the check must see Chinese";
  ASSERT_NE(FirstCjk("x。"), 0u);
  for (size_t i = 0; i < kMessageIdCount; ++i) {
    const auto id = static_cast<MessageId>(i);
    const std::string english = cli::InEnglish(SampleMessage(id));
    EXPECT_FALSE(english.empty()) << i;
    EXPECT_EQ(FirstCjk(english), 0u) << i << ": " << english;
  }
}

TEST(EnglishMessages, ArgumentsAndReasonsAreNamed) {
  struct Case {
    Message message;
    std::string english;
  };
  const Case cases[] = {
      {SampleMessage(MessageId::CreateFolderFailed),
       "/out/a/b/: cannot create folder: " + std::string(std::strerror(ENOENT))},
      {msg::CreateFolderFailed{"/out/a/", 0}, "/out/a/: cannot create folder"},
      {SampleMessage(MessageId::SaveFailed),
       "saved 3 of 184 files; the first that failed: /out/4.ico: Permission denied"},
      {SampleMessage(MessageId::CannotOpenFile), "/in/a.bmp: cannot open file: No such file or directory"},
      {SampleMessage(MessageId::ConvertedCount), "bitmaps turned into icons: 3"},
      {SampleMessage(MessageId::NothingLoaded),
       "/in/e.txt: no picture could be loaded: not a PE or NE module; 2 more files gave none either; "
       "some pictures could not be loaded: /in/b.dll: bitmap #1: out of memory; "
       "/in/d.dll: 2 pictures could not be made: icon #2: broken header"},
      {msg::NothingLoaded{"/in/a.dll", "no icons or bitmaps", 1, {}},
       "/in/a.dll: no picture could be loaded: no icons or bitmaps; 1 more file gave none either"},
      {SampleMessage(MessageId::CursorsLeftOut),
       "an icon file holds no cursors: 4 cursors shown were not saved (--filter cursors saves them into a "
       "cursor file)"},
  };
  for (const Case& c : cases) EXPECT_EQ(cli::InEnglish(c.message), c.english);
}

// What the readers note for pictures that could not be made reaches the terminal: how many
// of which file, and the first reason.
TEST(EnglishMessages, PicturesThatCouldNotBeMadeAreNamedPerFile) {
  LoadBudget budget(1 << 20);
  budget.BeginFile("/in/a.dll");
  budget.NotePictureFailed(Error{ErrorCode::OutOfRange, "icon #2: data lies outside the file"});
  budget.NotePictureFailed(Error{ErrorCode::Malformed, "icon #5: broken header"});
  EXPECT_EQ(cli::InEnglish(LeftOutOf(budget)),
            "some pictures could not be loaded: /in/a.dll: 2 pictures could not be made: "
            "icon #2: data lies outside the file");
}

}  // namespace
}  // namespace glyph::test
