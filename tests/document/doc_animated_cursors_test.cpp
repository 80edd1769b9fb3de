// The document's animated cursors: an .ani file opened among other files is one group of
// cursors; saving the selected group writes it as one animated cursor file, as the group
// saves do, while saving one of its frames writes a cursor file.
#include <filesystem>

#include "document/doc_fixtures.h"
#include "document/doc_test_base.h"
#include "document/document_texts.h"
#include "sources/module_fixtures.h"
#include "support/ani_builder.h"
#include "support/byte_builder.h"
#include "support/ico_builder.h"

namespace glyph::test {
namespace {

Bytes cursorFrame(int side, uint16_t x, uint16_t y) {
  IcoEntry entry;
  entry.image = dibIconImage(side, 8);
  entry.width = entry.height = static_cast<uint8_t>(side);
  entry.planes = x;
  entry.bitCount = y;
  return buildIcoFile({entry}, 2);
}

class DocAnimatedCursors : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    dir.write("arrow.cur", cursorFrame(16, 1, 1));
    dir.write("busy.ani", aniFile({cursorFrame(16, 2, 2), cursorFrame(32, 3, 3)}, {1, 0}, {4, 9}));
    LoadBatch(Folder(), {"arrow.cur", "busy.ani"});
    ASSERT_EQ(doc->cursors.Count(), 3);
  }
};

TEST_F(DocAnimatedCursors, TheSelectedAnimationIsSavedAsOneAnimatedCursorFileAndAFrameAsACursorFile) {
  EXPECT_NE(doc->cursors.At(0).groupIndex, doc->cursors.At(1).groupIndex);
  EXPECT_EQ(doc->cursors.At(1).groupIndex, doc->cursors.At(2).groupIndex);
  EXPECT_EQ(doc->cursors.At(2).origin.frameRate, 4u);

  doc->selected = &doc->cursors.At(2);
  ui.savePath = dir.file("spin");
  doc->OnSaveSelectedGroupToOneFile();
  EXPECT_EQ(ui.saveFilter, text::kSaveAnimatedCursorFilter);
  ASSERT_EQ(ui.written, std::vector<std::string>{dir.file("spin.ani")});
  const Bytes ani = readFile(dir.file("spin.ani"));
  ASSERT_GE(ani.size(), 12u);
  EXPECT_EQ(std::string(ani.begin() + 8, ani.begin() + 12), "ACON");

  doc->OnSaveSelected();
  ASSERT_EQ(ui.written.size(), 2u);
  EXPECT_EQ(ui.written[1], dir.file("spin.cur"));
  EXPECT_EQ(get16(readFile(dir.file("spin.cur")), 10), 3) << "the frame's hotspot";

  // The group saves: the cursor file's group, then the animation.
  ui.written.clear();
  ui.batchDialog = {{dir.path().string(), "g", false}};
  doc->OnSaveIconsGrouped();
  EXPECT_EQ(ui.written, (std::vector<std::string>{Folder() + "g1.cur", Folder() + "g2.ani"}));
  EXPECT_EQ(readFile(Folder() + "g2.ani"), ani);
}

}  // namespace
}  // namespace glyph::test
