// What a module's reader had to leave out reaches the note after the load: the window's
// "部分图片未能载入。" with the file, the count and the first reason under it.
#include "document/doc_fixtures.h"
#include "document/doc_test_base.h"
#include "document/document_texts.h"
#include "support/broken_modules.h"

namespace glyph::test {
namespace {

class DocLoadNotes : public DocTest {
 protected:
  std::vector<uint8_t> Image() const {
    const std::vector<uint8_t> ico = IcoFileBytes({32});
    return {ico.begin() + 22, ico.end()};
  }
};

TEST_F(DocLoadNotes, ResourcesThatTheReaderLeftOutAreNamedAfterTheLoad) {
  const std::string path = dir.write("broken.dll", moduleWithUnreadableIcons(Image(), 1, 2));
  dir.write("sound.dll", moduleWithUnreadableIcons(Image(), 2, 0));
  LoadBatch(Folder(), {"sound.dll", "broken.dll"});
  EXPECT_EQ(doc->icons.Count(), 3) << "what could be read still loads";

  const std::vector<LoadBudget::FileProblems>& leftOut = doc->LastLoad().resourcesLeftOut();
  ASSERT_EQ(leftOut.size(), 1u) << "the sound module has nothing to say";
  EXPECT_EQ(leftOut[0].file, path);
  EXPECT_EQ(leftOut[0].count, 2);

  ASSERT_EQ(ui.messages.size(), 1u);
  const ShownMessage& told = ui.messages[0];
  EXPECT_EQ(told.id(), MessageId::PicturesLeftOut);
  EXPECT_EQ(told.icon, MessageIcon::Warning);
  EXPECT_EQ(told.text, text::kPicturesLeftOut);
  // First: the pictures that the group then cannot make may follow it.
  const std::string note = path + ": 2 resources left out: " + leftOut[0].first.message;
  EXPECT_EQ(told.detail.substr(0, note.size()), note) << told.detail;
  EXPECT_FALSE(leftOut[0].first.message.empty());
}

TEST_F(DocLoadNotes, ASoundModuleSaysNothing) {
  dir.write("sound.dll", moduleWithUnreadableIcons(Image(), 2, 0));
  LoadBatch(Folder(), {"sound.dll"});
  EXPECT_EQ(doc->icons.Count(), 2);
  EXPECT_FALSE(doc->LastLoad().LeftSomethingOut());
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace glyph::test
