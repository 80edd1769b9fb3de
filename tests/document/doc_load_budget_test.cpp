// The pixel budget of one open and the bound on group entries, tried with resource bombs:
// files of a few KB that name one picture or one group directory over and over. The ceilings
// are asserted through the budget and the handle table's live bytes, never through time.
#include "document/doc_fixtures.h"
#include "document/doc_test_base.h"
#include "document/document_texts.h"
#include "formats/images/dib_decoder.h"
#include "formats/images/icon_image_decoder.h"
#include "support/resource_bombs.h"

namespace glyph::test {
namespace {

constexpr uint64_t kMiB = 1024 * 1024;

class DocLoadBudget : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    bytesAtStart_ = LiveImageBytes();
  }
  // Loads the named files of the temporary folder as one batch under a budget of limit.
  void Load(uint64_t limit, const std::vector<std::string>& names) {
    doc->pixelBudgetBytes = limit;
    LoadBatch(Folder(), names);
  }
  uint64_t HeldBytes() const { return LiveImageBytes() - bytesAtStart_; }
  // The one message of the load that tells what was left out: "部分图片未能载入。", or the
  // message that the load gave no picture at all, which then gives the same reasons.
  const ShownMessage* LeftOutMessage() const {
    const ShownMessage* found = nullptr;
    for (const ShownMessage& m : ui.messages) {
      if (m.text == text::kPicturesLeftOut || m.id() == MessageId::NothingLoaded) {
        EXPECT_EQ(found, nullptr) << "told twice";
        found = &m;
      }
    }
    return found;
  }

 private:
  uint64_t bytesAtStart_ = 0;
};

bool Mentions(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(DocLoadBudget, AnRleStreamCountsByThePixelsItDescribes) {
  const std::vector<uint8_t> bomb = rle8Bomb(16384, 16384);
  const std::vector<uint8_t> file = moduleOfSharedBitmaps(bomb, 64);
  ASSERT_LT(file.size(), 16u * 1024) << "a few KB that describe 16 GiB of pixels";
  dir.write("rle.dll", file);

  // 64 MiB hold none of them: each describes 256 MiB, although its stream is 1 KB.
  Load(64 * kMiB, {"rle.dll"});
  EXPECT_EQ(doc->bitmaps.Count(), 0);
  EXPECT_EQ(doc->LastLoad().skippedPictures(), 64);
  EXPECT_EQ(doc->LastLoad().peak(), 0u);
  EXPECT_EQ(HeldBytes(), 0u);
  const ShownMessage* told = LeftOutMessage();
  ASSERT_NE(told, nullptr);
  EXPECT_EQ(told->icon, MessageIcon::Warning);
  EXPECT_TRUE(Mentions(told->detail, "64 pictures skipped")) << told->detail;
  EXPECT_TRUE(Mentions(told->detail, "64 MiB")) << told->detail;

  // 300 MiB hold one; the other 63 are skipped like broken pictures.
  ui.messages.clear();
  ui.answers.push_back(MessageAnswer::Yes);
  Load(300 * kMiB, {"rle.dll"});
  EXPECT_EQ(doc->bitmaps.Count(), 1);
  EXPECT_EQ(doc->LastLoad().skippedPictures(), 63);
  EXPECT_EQ(doc->LastLoad().peak(), packedDibDecodedBytes(ByteView(bomb.data(), bomb.size())));
  EXPECT_LE(HeldBytes(), 300 * kMiB);
  EXPECT_EQ(HeldBytes(), doc->LastLoad().used());
}

TEST_F(DocLoadBudget, OneBudgetServesEveryFileOfABatch) {
  // Each bitmap holds 1 MiB of pixels and 1 KB of palette; 6 MiB hold five of the eight.
  const std::vector<uint8_t> file = moduleOfSharedBitmaps(rle8Bomb(1024, 1024), 4);
  dir.write("a.dll", file);
  dir.write("b.dll", file);
  Load(6 * kMiB, {"a.dll", "b.dll"});
  ASSERT_EQ(doc->bitmaps.Count(), 5);
  EXPECT_EQ(doc->bitmaps.At(4).SourcePath(), Folder() + "b.dll");
  EXPECT_EQ(doc->LastLoad().skippedPictures(), 3);
  EXPECT_LE(doc->LastLoad().peak(), 6 * kMiB);
  EXPECT_EQ(HeldBytes(), doc->LastLoad().used()) << "the budget counts what the pictures hold";
  ASSERT_NE(LeftOutMessage(), nullptr);

  // Each open has a budget of its own: the next batch starts from nothing.
  ui.messages.clear();
  Load(6 * kMiB, {"b.dll"});
  EXPECT_EQ(doc->bitmaps.Count(), 5 + 4);
  EXPECT_EQ(doc->LastLoad().skippedPictures(), 0);
  EXPECT_EQ(LeftOutMessage(), nullptr) << "a load that leaves nothing out is silent";
}

TEST_F(DocLoadBudget, GroupEntriesNamingOnePngShareOnePicture) {
  // A few KB of grey PNG that decode to 264 MiB, named by eight entries of one group.
  const std::vector<uint8_t> png = greyPngBomb(8192, 8192);
  ASSERT_FALSE(png.empty());
  const std::vector<uint8_t> file = moduleOfSharedGroups(png, 1, 8);
  ASSERT_LT(file.size(), 64u * 1024);
  dir.write("png.dll", file);
  const uint64_t picture = iconImageDecodedBytes(ByteView(png.data(), png.size()));
  ASSERT_GT(picture, 256 * kMiB);

  Load(64 * kMiB, {"png.dll"});
  EXPECT_EQ(doc->icons.Count(), 0);
  EXPECT_EQ(doc->LastLoad().skippedPictures(), 8);
  EXPECT_EQ(HeldBytes(), 0u);
  ASSERT_NE(LeftOutMessage(), nullptr);

  // Once it fits, all eight entries list it, holding the picture once, not eight times.
  ui.messages.clear();
  Load(300 * kMiB, {"png.dll"});
  EXPECT_EQ(doc->icons.Count(), 8);
  EXPECT_EQ(doc->LastLoad().skippedPictures(), 0);
  EXPECT_EQ(HeldBytes(), picture);
  EXPECT_EQ(doc->LastLoad().used(), picture);
  EXPECT_EQ(LeftOutMessage(), nullptr);
}

TEST_F(DocLoadBudget, GroupsCanReadNoMoreEntriesThanTheirDataHolds) {
  // 500 groups whose data entries all point at one directory of 2,000 entries: a million
  // entries claimed by 28 KB of group data, which honestly holds 2,000, all naming one
  // image. The first group lists them all; each group that names the directory again lists
  // its one image once more.
  const std::vector<uint8_t> image = IcoFileBytes({32});
  const std::vector<uint8_t> icon(image.begin() + 22, image.end());
  const std::vector<uint8_t> file = moduleOfSharedGroups(icon, 500, 2000);
  dir.write("groups.dll", file);
  Load(DefaultPixelBudgetBytes(), {"groups.dll"});
  EXPECT_EQ(doc->icons.Count(), 2000 + 499);
  EXPECT_EQ(doc->standardIcons.Count(), 500);
  EXPECT_LE(static_cast<uint64_t>(doc->icons.Count()) * 14, file.size());
  const ShownMessage* told = LeftOutMessage();
  ASSERT_NE(told, nullptr);
  EXPECT_TRUE(Mentions(told->detail, "groups.dll: its icon groups name 1000000 entries")) << told->detail;
  EXPECT_TRUE(Mentions(told->detail, "reading stopped after 2499")) << told->detail;
}

TEST_F(DocLoadBudget, AValidModuleWhoseGroupsShareOneIconKeepsThemAll) {
  // Twenty groups, each with its own directory naming icon 1: nothing is left out.
  const std::vector<uint8_t> image = IcoFileBytes({32});
  const std::vector<uint8_t> icon(image.begin() + 22, image.end());
  const std::vector<uint8_t> file = moduleOfSharedGroups(icon, 1, 1);
  dir.write("one.dll", file);
  Load(DefaultPixelBudgetBytes(), {"one.dll"});
  ASSERT_EQ(doc->icons.Count(), 1);
  const uint64_t one = HeldBytes();
  ui.answers.push_back(MessageAnswer::Yes);
  dir.write("twenty.dll", moduleOfDistinctGroups(icon, 20));
  Load(DefaultPixelBudgetBytes(), {"twenty.dll"});
  EXPECT_EQ(doc->icons.Count(), 20);
  EXPECT_EQ(doc->standardIcons.Count(), 20);
  EXPECT_EQ(HeldBytes(), one) << "twenty items, one picture";
  EXPECT_EQ(LeftOutMessage(), nullptr);
}

// A picture whose pixels take exactly what the budget holds is kept; one byte less refuses
// it, through each reader: icon file, bitmap file, a module's icons and its bitmaps.
TEST_F(DocLoadBudget, APictureThatFitsTheBudgetExactlyIsKept) {
  const std::vector<uint8_t> ico = IcoFileBytes({32});
  const std::vector<uint8_t> icon(ico.begin() + 22, ico.end());
  const std::vector<uint8_t> bmp = BmpFileBytes(20, 10);
  const std::vector<uint8_t> packed = rle8Bomb(64, 64);
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    uint64_t cost;
  };
  const std::vector<Case> cases = {
      {"icon.ico", ico, iconImageDecodedBytes(ByteView(icon.data(), icon.size()))},
      {"bitmap.bmp", bmp, bitmapFileDecodedBytes(ByteView(bmp.data(), bmp.size()))},
      {"icons.dll", moduleOfSharedGroups(icon, 1, 1),
       iconImageDecodedBytes(ByteView(icon.data(), icon.size()))},
      {"bitmaps.dll", moduleOfSharedBitmaps(packed, 1),
       packedDibDecodedBytes(ByteView(packed.data(), packed.size()))},
  };
  for (const Case& c : cases) {
    dir.write(c.name, c.file);
    ASSERT_GT(c.cost, 0u) << c.name;
    Load(c.cost, {c.name});
    EXPECT_EQ(doc->icons.Count() + doc->bitmaps.Count(), 1) << c.name << ": refused at exactly its cost";
    EXPECT_EQ(doc->LastLoad().used(), c.cost) << c.name;
    EXPECT_EQ(doc->LastLoad().skippedPictures(), 0) << c.name;
    doc->OnDeleteAll();
    Load(c.cost - 1, {c.name});
    EXPECT_EQ(doc->icons.Count() + doc->bitmaps.Count(), 0) << c.name << ": kept one byte over the budget";
    EXPECT_EQ(doc->LastLoad().skippedPictures(), 1) << c.name;
    doc->OnDeleteAll();
  }
}

// What the budget takes for a picture, worked out from its header, is what the picture
// then holds: checked on every icon and bitmap of the sample module and of icon and bitmap
// files of every depth.
TEST_F(DocLoadBudget, TheBudgetTakesWhatThePicturesHold) {
  const std::string sample = (binaryDir() / "data" / "SHELL32.dll").string();
  dir.write("a.ico", IcoFileBytes({16, 32, 48}));
  dir.write("b.bmp", BmpFileBytes(20, 10));
  doc->fileBatch.folder.clear();
  doc->fileBatch.names = {sample, Folder() + "a.ico", Folder() + "b.bmp"};
  doc->LoadFileBatch();
  ASSERT_GT(doc->icons.Count(), 10);
  ASSERT_GT(doc->bitmaps.Count(), 1);
  EXPECT_EQ(HeldBytes(), doc->LastLoad().used());
  EXPECT_EQ(doc->LastLoad().skippedPictures(), 0);
}

}  // namespace
}  // namespace glyph::test
