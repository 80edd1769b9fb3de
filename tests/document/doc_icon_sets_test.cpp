// The save of all icons into one file, where its dialog offers icon sets: sides given make a
// set of each picture shown, bitmaps included; none given save the icons as they always did.
#include <cstring>
#include <filesystem>
#include <vector>

#include "commands/command_ids.h"
#include "document/doc_fixtures.h"
#include "document/doc_test_base.h"
#include "document/document_texts.h"
#include "formats/bytes/byte_reader.h"
#include "formats/images/icon_file_format.h"

namespace glyph::test {
namespace {

struct Entry {
  uint16_t side = 0;
  uint16_t bitCount = 0;
  bool png = false;
};

// The directory of the icon file at path, each entry's side as stored and whether its image
// is a PNG.
std::vector<Entry> EntriesOf(const std::string& path) {
  // Reads the directory only, in stored order. A file without a valid header, or with an entry
  // that cannot be read, gives an empty list, so the callers' checks on the size fail.
  const std::vector<unsigned char> bytes = readFile(path);
  ByteReader reader(ByteView(bytes.data(), bytes.size()));
  std::vector<Entry> entries;
  const Result<ICONDIR> dir = parseIconDir(reader);
  if (!dir) return entries;
  for (uint16_t i = 0; i < dir->idCount; ++i) {
    const Result<ICONDIRENTRY> entry = parseIconDirEntry(reader);
    // The unsigned long long constant widens the sum, so a huge offset cannot wrap around and pass
    // the check before the 4 signature bytes are compared.
    if (!entry || entry->dwImageOffset + 4ull > bytes.size()) return {};
    EXPECT_EQ(entry->bWidth, entry->bHeight);
    const bool png = std::memcmp(bytes.data() + entry->dwImageOffset, "\x89PNG", 4) == 0;
    // A side of 256 does not fit in the entry's single byte and is stored as 0, so the byte is
    // translated before it is compared.
    entries.push_back({iconEntrySide(entry->bWidth), entry->wBitCount, png});
  }
  return entries;
}

class DocIconSets : public DocTest {
 protected:
  bool Enabled() {
    struct Probe : CmdUI {
      void Enable(bool on) override { enabled = on; }
      void SetCheck(int) override {}
      void SetRadio(bool) override {}
      bool enabled = false;
    } probe;
    // Goes through the command id, as a menu would, so a command the document does not recognise
    // fails here instead of passing as disabled.
    EXPECT_TRUE(doc->OnUpdateCmdUI(cmd::ID_FILE_SAVE_ICONS_ONE_FILE, probe));
    return probe.enabled;
  }
};

TEST_F(DocIconSets, SidesMakeASetOfEveryPictureShownAndReleaseIt) {
  doc->icons.Append(MakeIconItem(16, 16, 0));
  doc->icons.Append(MakeIconItem(32, 32, 0));
  doc->bitmaps.Append(MakeBitmapItem(40, 20));
  ui.iconSetSides = std::vector<uint32_t>{16, 256};
  ui.savePath = dir.file("set");  // no extension typed
  const size_t live = LiveObjectCount();
  doc->OnSaveIconsToOneFile();
  EXPECT_EQ(LiveObjectCount(), live) << "the sets are released once written";
  EXPECT_EQ(ui.saveFilter, text::kSaveIconListFilter);
  const std::vector<Entry> entries = EntriesOf(dir.file("set.ico"));
  ASSERT_EQ(entries.size(), 6u) << "two sides of two icons and one bitmap";
  for (size_t i = 0; i < entries.size(); ++i) {
    // The entries are grouped by picture, each with its sides in the order given: even positions
    // hold 16 and odd ones 256.
    EXPECT_EQ(entries[i].side, i % 2 == 0 ? 16 : 256) << i;
    EXPECT_EQ(entries[i].bitCount, 32) << i;
    // Only the 256 images are stored as PNG; the 16 ones stay plain bitmaps in the same file.
    EXPECT_EQ(entries[i].png, entries[i].side == 256) << i;
  }
  // Each start of the wait state was matched by an end.
  EXPECT_EQ(ui.waitDepth, 0);
  EXPECT_TRUE(ui.messages.empty());

  // The filter decides which pictures give sets.
  ui.filter = DisplayFilter::IconsOnly;
  // The path is unchanged, so this replaces the first file: two icons with two sides each give 4
  // entries, and the bitmap gives none.
  doc->OnSaveIconsToOneFile();
  EXPECT_EQ(EntriesOf(dir.file("set.ico")).size(), 4u);
}

TEST_F(DocIconSets, WithoutSidesTheIconsAreSavedAsTheyAlwaysWere) {
  doc->icons.Append(MakeIconItem(16, 16, 0, true));
  doc->icons.Append(MakeIconItem(48, 48, 1));
  doc->bitmaps.Append(MakeBitmapItem(8, 8));
  ui.savePath = dir.file("plain.ico");
  doc->OnSaveIconsToOneFile();  // a dialog without the line
  const std::vector<unsigned char> plain = readFile(dir.file("plain.ico"));
  ASSERT_FALSE(plain.empty());

  // An empty list means the dialog offered the sides and none was chosen. It must give the same
  // bytes as a dialog that did not offer them.
  ui.iconSetSides = std::vector<uint32_t>{};
  ui.savePath = dir.file("line.ico");
  doc->OnSaveIconsToOneFile();
  EXPECT_EQ(readFile(dir.file("line.ico")), plain);
}

TEST_F(DocIconSets, TheCommandStaysOpenOnlyWhileIconsAreShown) {
  // Sides are available from the start, so the checks show that they do not open the command by
  // themselves.
  ui.iconSetSides = std::vector<uint32_t>{16};
  EXPECT_FALSE(Enabled());
  doc->bitmaps.Append(MakeBitmapItem(64, 64));
  EXPECT_FALSE(Enabled()) << "bitmaps alone: converted into icons first";
  doc->icons.Append(MakeIconItem(16, 16, 0));
  EXPECT_TRUE(Enabled());
  ui.filter = DisplayFilter::BitmapsOnly;
  EXPECT_FALSE(Enabled()) << "no icon shown";
  ui.filter = DisplayFilter::AllImages;
}

TEST_F(DocIconSets, APictureThatGivesNoSetIsReportedAndTheRestIsWritten) {
  doc->icons.Append(MakeIconItem(16, 16, 0));
  ImageItem dead = MakeBitmapItem(8, 8);
  // The item keeps the deleted handle, so no set can be made from it, while the icon before it
  // still can.
  ASSERT_TRUE(DeleteObject(dead.handle));
  ImageItemList& bitmaps = doc->bitmaps;
  bitmaps.Append(dead);
  ui.iconSetSides = std::vector<uint32_t>{24};
  ui.savePath = dir.file("part.ico");
  doc->OnSaveIconsToOneFile();
  // One side of the one usable picture gives a single entry; the failure did not stop the file
  // from being written.
  EXPECT_EQ(EntriesOf(dir.file("part.ico")).size(), 1u);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "转化失败.");
  bitmaps.Clear();  // its handle is gone already
}

}  // namespace
}  // namespace glyph::test
