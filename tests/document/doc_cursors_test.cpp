// The document's cursors: their own list, owned and released once; saved alone as cursor
// files, by groups as one cursor file each, after the icons' groups.
#include <array>
#include <filesystem>

#include "commands/command_ids.h"
#include "document/doc_fixtures.h"
#include "document/doc_test_base.h"
#include "document/document_texts.h"
#include "support/byte_builder.h"

namespace glyph::test {
namespace {

namespace fs = std::filesystem;

// Adds cursors to the document's own list and reads back the few header fields in which a cursor
// file differs from an icon file.
class DocCursors : public DocTest {
 protected:
  // Starts from an icon item and changes its kind and hotspot. The result refers to the entry
  // inside the list, not the local item, since doc->selected has to point into the list.
  ImageItem& AddCursor(int32_t group, uint16_t hotspotX, uint16_t hotspotY) {
    ImageItem item = MakeIconItem(16, 16, group);
    item.kind = ImageKind::Cursor;
    item.hotspotX = hotspotX;
    item.hotspotY = hotspotY;
    doc->cursors.Append(item);
    return doc->cursors.Back();
  }
  // The type of a written icon or cursor file, its image count, and its first entry's planes
  // and bit count (a cursor file's hotspot).
  static std::array<uint16_t, 4> Head(const std::string& path) {
    const std::vector<uint8_t> bytes = readFile(path);
    // The 6-byte header and one 16-byte entry make 22 bytes. The first entry starts at offset 6,
    // so its planes lie at 10 and its bit count at 12. A shorter or unreadable file gives four
    // zeros, which match no expected head.
    if (bytes.size() < 22) return {};
    return {get16(bytes, 2), get16(bytes, 4), get16(bytes, 10), get16(bytes, 12)};
  }
  bool Enabled(uint32_t id) {
    struct EnabledOnly : CmdUI {
      bool on = false;
      void Enable(bool enable) override { on = enable; }
      void SetCheck(int) override {}
      void SetRadio(bool) override {}
    } state;
    // The document must recognise the command at all; the state starts as disabled, so it reads as
    // enabled only when the handler says so.
    EXPECT_TRUE(doc->OnUpdateCmdUI(id, state));
    return state.on;
  }
};

TEST_F(DocCursors, ACursorIsSavedAloneAsACursorFileWithItsHotspotOrAsPng) {
  doc->selected = &AddCursor(0, 9, 4);
  ui.savePath = dir.file("arrow");
  doc->OnSaveSelected();
  EXPECT_EQ(ui.saveFilter, text::kSaveCursorFilter);
  EXPECT_EQ(ui.saveDefaultExtension, "cur");
  ASSERT_EQ(ui.written, std::vector<std::string>{dir.file("arrow.cur")});
  EXPECT_EQ(Head(dir.file("arrow.cur")), (std::array<uint16_t, 4>{2, 1, 9, 4}));

  ui.saveType = 1;  // PNG
  // The path is still "arrow" without an extension, so ".png" comes from the chosen type alone.
  doc->OnSaveSelected();
  ASSERT_EQ(ui.written.size(), 2u);
  EXPECT_EQ(ui.written[1], dir.file("arrow.png"));
  EXPECT_EQ(readFile(dir.file("arrow.png"))[1], 'P');
}

TEST_F(DocCursors, GroupsOfCursorsAreCursorFilesNumberedOnFromTheIcons) {
  doc->icons.Append(MakeIconItem(16, 16, 0));
  doc->icons.Append(MakeIconItem(32, 32, 0));
  doc->bitmaps.Append(MakeBitmapItem(4, 4));
  AddCursor(0, 1, 2);
  AddCursor(0, 3, 4);
  AddCursor(1, 5, 6);
  ui.batchDialog = {{dir.path().string(), "g", false}};
  doc->OnSaveIconsGrouped();
  // The two icons of group 0 share g1, the bitmap gets no file, and the cursor groups 0 and 1
  // follow as g2 and g3. Icon group 0 and cursor group 0 stay apart although their numbers are
  // equal.
  EXPECT_EQ(ui.written,
            (std::vector<std::string>{Folder() + "g1.ico", Folder() + "g2.cur", Folder() + "g3.cur"}));
  EXPECT_EQ(Head(Folder() + "g1.ico")[1], 2);
  EXPECT_EQ(Head(Folder() + "g2.cur"), (std::array<uint16_t, 4>{2, 2, 1, 2}));
  EXPECT_EQ(Head(Folder() + "g3.cur"), (std::array<uint16_t, 4>{2, 1, 5, 6}));

  // Save all numbers the cursors on from the bitmaps.
  ui.written.clear();
  ui.batchDialog = {{dir.path().string(), "a", false}};
  doc->OnSaveAll();
  // Two icons take a1 and a2, the bitmap a3, and the three cursors a4 to a6.
  EXPECT_EQ(ui.written.back(), Folder() + "a6.cur");
  EXPECT_EQ(ui.written[2], Folder() + "a3.bmp");

  // One file: the icons when there are any, otherwise the cursors; the selected cursor's group.
  ui.written.clear();
  ui.savePath = dir.file("all");
  doc->OnSaveIconsToOneFile();
  EXPECT_EQ(ui.written, std::vector<std::string>{dir.file("all.ico")});
  EXPECT_EQ(IconFileImageCount(dir.file("all.ico")), 2);
  ASSERT_TRUE(ui.statusMessage.has_value()) << "the cursors left out are told";
  EXPECT_EQ(IdOf(*ui.statusMessage), MessageId::CursorsLeftOut);
  EXPECT_EQ(std::get<msg::CursorsLeftOut>(*ui.statusMessage).count, 3);
  // Cleared so that the check after the next save sees only what that save reports.
  ui.statusMessage.reset();
  ui.filter = DisplayFilter::CursorsOnly;
  doc->OnSaveIconsToOneFile();
  EXPECT_EQ(ui.saveFilter, text::kSaveCursorListFilter);
  // With only cursors shown, all three go into one file across their groups; its first entry has
  // the first cursor's hotspot, 1 and 2.
  EXPECT_EQ(Head(dir.file("all.cur")), (std::array<uint16_t, 4>{2, 3, 1, 2}));
  EXPECT_FALSE(ui.statusMessage.has_value());
  doc->selected = &doc->cursors.At(2);
  EXPECT_TRUE(Enabled(cmd::ID_FILE_SAVE_GROUP_ONE_FILE));
  EXPECT_FALSE(Enabled(cmd::ID_EDIT_ICON_TO_BITMAP)) << "a cursor is not converted";
  // The third cursor is the only one in group 1, so its group has one member, with 5 as its
  // horizontal hotspot.
  EXPECT_EQ(doc->CollectSelectedGroup().Count(), 1);
  EXPECT_EQ(doc->CollectSelectedGroup().At(0).hotspotX, 5);
  EXPECT_EQ(doc->VisibleCount(), 3);
}

TEST_F(DocCursors, CursorsAreOfferedToBeClearedAndReleasedOnce) {
  AddCursor(0, 0, 0);
  const size_t live = LiveObjectCount();
  ui.answers = {MessageAnswer::Yes};
  LoadBatch(Folder(), {"none.dll"});
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.front().id(), MessageId::ClearQuestion);
  EXPECT_EQ(doc->cursors.Count(), 0);
  // Exactly one object fewer: the cursor's handle was released and nothing else was left behind.
  EXPECT_EQ(LiveObjectCount(), live - 1);

  AddCursor(0, 0, 0);
  doc->OnDeleteAll();
  EXPECT_EQ(doc->cursors.Count(), 0);
  EXPECT_EQ(LiveObjectCount(), live - 1);
}

}  // namespace
}  // namespace glyph::test
