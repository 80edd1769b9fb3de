// The window's words for every message of the document: the program's own texts with the
// arguments put in, the reason under the text where there is one, and the one caption.
#include <gtest/gtest.h>

#include <set>

#include "document/document_texts.h"
#include "document/load_notes.h"
#include "document/message_wording.h"
#include "support/sample_messages.h"

namespace glyph::test {
namespace {

using namespace std::string_literals;

TEST(MessageWording, EveryMessageReadsAsTheProgramsOwnText) {
  struct Case {
    MessageId id;
    std::string text;
    std::string detail;
    std::optional<std::string> caption;
  };
  const Case cases[] = {
      {MessageId::ClearQuestion, text::kClearQuestion, "", std::nullopt},
      {MessageId::ConversionFailed, text::kConversionFailed, "", std::nullopt},
      {MessageId::NotBitmapCompatible, text::kNotBitmapCompatible, "", text::kWarningCaption},
      {MessageId::ConvertedCount, text::kConvertedCount + "3"s, "", std::nullopt},
      {MessageId::FolderMissing, text::kFolderMissing + "/out/x/"s, "", std::nullopt},
      // The system's reason is the command-line tool's alone.
      {MessageId::CreateFolderFailed, text::kCreateFolderFailed + "/out/a/b/"s, "", std::nullopt},
      {MessageId::PrefixHasSlash, text::kPrefixHasSlash + "../p"s, "", std::nullopt},
      {MessageId::SaveFailed,
       text::kSaveFailed + std::string(text::kSavedCountBefore) + "3" + text::kSavedCountMiddle + "184" +
           text::kSavedCountAfter + "\n/out/4.ico: Permission denied",
       "", std::nullopt},
      {MessageId::CannotOpenFile, text::kCannotOpenFile + "/in/a.bmp"s, "No such file or directory",
       std::nullopt},
      {MessageId::PicturesLeftOut, text::kPicturesLeftOut,
       "2 pictures skipped: their pixels would pass the limit of 64 MiB for one open; "
       "/in/b.dll: bitmap #1: out of memory; "
       "/in/c.dll: 1 resource left out: data entry at 0x48 points outside; "
       "/in/d.dll: 2 pictures could not be made: icon #2: broken header",
       std::nullopt},
      {MessageId::NothingLoaded, text::kNothingLoaded + "/in/e.txt"s,
       "not a PE or NE module\n"s + text::kNothingLoadedMoreBefore + "2" + text::kNothingLoadedMoreAfter +
           "\n" + text::kPicturesLeftOut +
           " /in/b.dll: bitmap #1: out of memory; "
           "/in/d.dll: 2 pictures could not be made: icon #2: broken header",
       std::nullopt},
      {MessageId::CursorsLeftOut, text::kCursorsLeftOut + "4"s, "", std::nullopt},
  };
  std::set<MessageId> covered;
  for (const Case& c : cases) {
    const Message message = SampleMessage(c.id);
    ASSERT_EQ(IdOf(message), c.id);
    const MessageWording wording = WordingOf(message);
    EXPECT_EQ(wording.text, c.text) << static_cast<int>(c.id);
    EXPECT_EQ(wording.detail, c.detail) << static_cast<int>(c.id);
    EXPECT_EQ(wording.caption, c.caption) << static_cast<int>(c.id);
    covered.insert(c.id);
  }
  EXPECT_EQ(covered.size(), kMessageIdCount) << "a message id without its expected words";
}

TEST(MessageWording, TheLeftOutSummaryCountsAndCapsWhatItNames) {
  msg::PicturesLeftOut one;
  one.overLimit = 1;
  one.limitBytes = 3ull << 20;
  EXPECT_EQ(LeftOutSummary(one),
            "1 picture skipped: their pixels would pass the limit of 3 MiB for one open");

  msg::PicturesLeftOut many;
  many.notes = {"a: x", "b: y"};
  many.noteCount = 5;
  for (const char* file : {"f0", "f1", "f2", "f3", "f4", "f5"}) {
    const auto count = static_cast<int32_t>(many.picturesFailed.size()) + 1;
    many.picturesFailed.push_back({file, count, Error{ErrorCode::NotFound, "why"}});
  }
  EXPECT_EQ(LeftOutSummary(many),
            "a: x; b: y; and 3 more; f0: 1 picture could not be made: why; "
            "f1: 2 pictures could not be made: why; f2: 3 pictures could not be made: why; "
            "f3: 4 pictures could not be made: why; and 2 more files");
}

// The readers note each picture that could not be made on the load's budget; the note after
// the load names each file once, with its count and the first reason.
TEST(MessageWording, PicturesThatCouldNotBeMadeAreCountedPerFile) {
  LoadBudget budget(1 << 20);
  EXPECT_FALSE(budget.LeftSomethingOut());
  budget.BeginFile("/in/a.dll");
  budget.NotePictureFailed(Error{ErrorCode::OutOfRange, "icon #2: data lies outside the file"});
  budget.NotePictureFailed(Error{ErrorCode::Malformed, "icon #5: broken header"});
  budget.BeginFile("/in/b.ico");
  budget.NoteResourcesLeftOut(0, Error{});  // nothing to say
  budget.NotePictureFailed(Error{ErrorCode::Malformed, "image 1: broken header"});
  budget.BeginFile("/in/c.dll");
  budget.NoteResourcesLeftOut(3, Error{ErrorCode::OutOfRange, "data entry at 0x40 points outside"});
  EXPECT_TRUE(budget.LeftSomethingOut());

  const MessageWording wording = WordingOf(LeftOutOf(budget));
  EXPECT_EQ(wording.text, text::kPicturesLeftOut);
  EXPECT_EQ(wording.detail,
            "/in/c.dll: 3 resources left out: data entry at 0x40 points outside; "
            "/in/a.dll: 2 pictures could not be made: icon #2: data lies outside the file; "
            "/in/b.ico: 1 picture could not be made: image 1: broken header");
}

// A file that gave nothing: the reason alone when nothing else was left out; what the load
// says of that file is its reason and is not said again, what it says of others follows.
TEST(MessageWording, AFileThatGaveNothingIsNamedWithItsReasonOnce) {
  msg::NothingLoaded alone{"/in/a.dll", "no icons or bitmaps", 0, {}};
  EXPECT_EQ(WordingOf(alone).text, text::kNothingLoaded + "/in/a.dll"s);
  EXPECT_EQ(WordingOf(alone).detail, "no icons or bitmaps");

  msg::NothingLoaded bomb{"/in/bomb.dll", "65535 pictures could not be made: icon #1: broken header", 1, {}};
  bomb.leftOut.picturesFailed = {
      {"/in/bomb.dll", 65535, Error{ErrorCode::Malformed, "icon #1: broken header"}}};
  bomb.leftOut.resourcesLeftOut = {{"/in/bomb.dll", 3, Error{ErrorCode::OutOfRange, "points outside"}}};
  EXPECT_EQ(WordingOf(bomb).detail,
            bomb.reason + "\n" + text::kNothingLoadedMoreBefore + "1" + text::kNothingLoadedMoreAfter);

  // Pictures over the limit: those of the file are in its reason, the others follow.
  msg::NothingLoaded big{"/in/big.dll", "2 pictures skipped", 0, {}, 2};
  big.leftOut.overLimit = 3;
  big.leftOut.limitBytes = 64ull << 20;
  EXPECT_EQ(WordingOf(big).detail,
            "2 pictures skipped\n"s + text::kPicturesLeftOut +
                " 1 picture skipped: their pixels would pass the limit of 64 MiB for one open");
  big.leftOut.overLimit = 2;
  EXPECT_EQ(WordingOf(big).detail, "2 pictures skipped");

  // A note about another file whose name begins like this one's is kept.
  msg::NothingLoaded prefixed{"/in/a", "not a PE or NE module", 0, {}};
  prefixed.leftOut.notes = {"/in/a: the file: out of memory", "/in/a.dll: the file: out of memory"};
  prefixed.leftOut.noteCount = 5;
  EXPECT_EQ(OwnProblems(prefixed.leftOut, "/in/a"), "the file: out of memory");
  const msg::PicturesLeftOut rest = BesidesTheFile(prefixed);
  EXPECT_EQ(rest.notes, std::vector<std::string>{"/in/a.dll: the file: out of memory"});
  EXPECT_EQ(rest.noteCount, 4u);
  EXPECT_EQ(WordingOf(prefixed).detail, "not a PE or NE module\n"s + text::kPicturesLeftOut +
                                            " /in/a.dll: the file: out of memory; and 3 more");
}

}  // namespace
}  // namespace glyph::test
