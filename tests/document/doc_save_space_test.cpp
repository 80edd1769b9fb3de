// Saves that cannot fit are refused before their first file; a disk that fills up during a
// batch ends it there.
#include <unistd.h>

#include <filesystem>

#include "document/doc_fixtures.h"
#include "document/doc_test_base.h"

namespace glyph::test {
namespace {

namespace fs = std::filesystem;

class DocSaveSpace : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    for (const int32_t group : {0, 0, 1}) doc->icons.Append(MakeIconItem(16, 16, group));
    doc->bitmaps.Append(MakeBitmapItem(5, 3, 0x10));
    doc->selected = &doc->icons.At(0);
    doc->freeSpace = [this](const std::string& folder) -> std::optional<uint64_t> {
      asked.push_back(folder);
      return free;
    };
  }
  void Accept(OutputFormat format = kDefaultOutputFormat) {
    ui.batchDialog = {{dir.path().string(), "", false, format}};
  }
  uint64_t BytesInFolder() const {
    uint64_t total = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) total += fs::file_size(entry.path());
    return total;
  }
  void Clear() {
    for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
    ui.messages.clear();
    ui.written.clear();
    asked.clear();
  }

  std::optional<uint64_t> free;
  std::vector<std::string> asked;
};

struct Command {
  const char* name;
  void (CGlyphcrateDoc::*run)();
  int32_t files;
  bool asksName;  // for one file name rather than a folder
};
const Command kCommands[] = {
    {"save all", &CGlyphcrateDoc::OnSaveAll, 4, false},
    {"grouped", &CGlyphcrateDoc::OnSaveIconsGrouped, 2, false},
    {"group", &CGlyphcrateDoc::OnSaveSelectedGroup, 2, false},
    {"one file", &CGlyphcrateDoc::OnSaveIconsToOneFile, 1, true},
    {"selected", &CGlyphcrateDoc::OnSaveSelected, 1, true},
};

// Icon and bitmap files are counted to the byte: a save fits into exactly its own size and
// is refused, with the figures and before anything is written, one byte short of it.
TEST_F(DocSaveSpace, ExactSizesFitToTheByteAndOneByteShortNothingIsWritten) {
  for (const Command& c : kCommands) {
    SCOPED_TRACE(c.name);
    const std::string first = Folder() + (c.asksName ? "all.ico" : "1.ico");
    ui.savePath = first;
    free = std::nullopt;  // room not known: never refused
    Accept();
    (doc.get()->*c.run)();
    ASSERT_EQ(ui.written.size(), static_cast<size_t>(c.files));
    ASSERT_TRUE(ui.messages.empty());
    ASSERT_EQ(asked, std::vector<std::string>{dir.path().string()});
    const uint64_t bytes = BytesInFolder();
    Clear();

    free = bytes;
    Accept();
    (doc.get()->*c.run)();
    EXPECT_EQ(ui.written.size(), static_cast<size_t>(c.files)) << "exactly the room it needs";
    EXPECT_TRUE(ui.messages.empty());
    Clear();

    free = bytes - 1;
    Accept();
    (doc.get()->*c.run)();
    EXPECT_TRUE(ui.written.empty());
    EXPECT_TRUE(fs::is_empty(dir.path()));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "保存失败: 已保存 0 个文件, 共 " + std::to_string(c.files) + " 个。\n" +
                                       first + ": not enough space: would write " + std::to_string(bytes) +
                                       " bytes, " + std::to_string(bytes - 1) + " bytes free");
    Clear();
  }
}

// A PNG still to be encoded is counted at the least it can take: a save of PNG files is
// refused only when even that passes the room, and says "at least".
TEST_F(DocSaveSpace, PngFilesAreCountedAtTheirLeast) {
  free = std::nullopt;
  Accept(OutputFormat::Png);
  doc->OnSaveAll();
  ASSERT_EQ(ui.written.size(), 4u);
  const uint64_t bytes = BytesInFolder();
  Clear();

  free = bytes;  // what they really take: written
  Accept(OutputFormat::Png);
  doc->OnSaveAll();
  EXPECT_EQ(ui.written.size(), 4u);
  EXPECT_TRUE(ui.messages.empty());
  Clear();

  free = 10;
  Accept(OutputFormat::Png);
  doc->OnSaveAll();
  EXPECT_TRUE(fs::is_empty(dir.path()));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find(": not enough space: would write at least "), std::string::npos)
      << ui.messages[0].text;
}

// A file that the full disk refuses ends the batch: the files after it are not tried, and the
// message counts them among those that were not written. A link to /dev/full stands for the
// disk that fills up at the second file (a device takes no room, so the check lets it pass).
TEST_F(DocSaveSpace, AFullDiskEndsTheBatchThere) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  free = UINT64_MAX;
  const struct {
    const char* name;
    void (CGlyphcrateDoc::*run)();
    OutputFormat format;
    const char* full;
    int32_t files;
  } cases[] = {
      {"save all", &CGlyphcrateDoc::OnSaveAll, OutputFormat::IconFile, "2.ico", 4},
      {"save all as png", &CGlyphcrateDoc::OnSaveAll, OutputFormat::Png, "2.png", 4},
      {"grouped", &CGlyphcrateDoc::OnSaveIconsGrouped, OutputFormat::IconFile, "1.ico", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_symlink("/dev/full", dir.path() / c.full);
    Accept(c.format);
    (doc.get()->*c.run)();
    const std::string full = Folder() + c.full;
    ASSERT_EQ(ui.messages.size(), 1u);
    const int32_t written = c.full[0] == '2' ? 1 : 0;
    EXPECT_EQ(ui.messages[0].text, "保存失败: 已保存 " + std::to_string(written) + " 个文件, 共 " +
                                       std::to_string(c.files) + " 个。\n" + full +
                                       ": No space left on device");
    ASSERT_EQ(ui.written.size(), static_cast<size_t>(written + 1)) << "nothing is tried after it";
    EXPECT_EQ(ui.written.back(), full);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), written + 1);
    Clear();
  }
}

}  // namespace
}  // namespace glyph::test
