// Cursors on the command line: listed after the icons and bitmaps of their files, selected by
// --type and --filter, and written as cursor files with their hotspots (checked with icotool
// and Pillow) or as PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "cli/cli_runner.h"
#include "sources/module_fixtures.h"
#include "support/ico_builder.h"
#include "support/module_builder.h"
#include "support/reference_decoder.h"
#include "support/temp_dir.h"

namespace glyph::test {
namespace {

namespace fs = std::filesystem;

// Directory iteration gives no fixed order, so the names are sorted before a test compares them
// with a literal list. Subfolders are named too but not entered.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// An 8x8 monochrome cursor image whose top-left pixel inverts the screen (mask and colour
// bits both set) and whose other pixels are white.
Bytes invertingImage() {
  // A 40-byte DIB header, a two-colour palette, then two bit planes: 40 + 8 + 32 + 32 = 112 bytes.
  Bytes out;
  put32(out, 40);
  put32(out, 8);
  // The height counts both the colour rows and the mask rows, so an 8-pixel image declares 16.
  put32(out, 16);
  put16(out, 1);
  put16(out, 1);
  // The rest of the header stays zero: uncompressed, and zero colours used, which at 1 bit per
  // pixel means the full palette of two.
  out.resize(40, 0);
  // Palette entries are four bytes each: index 0 is black, index 1 white.
  out.insert(out.end(), {0, 0, 0, 0, 255, 255, 255, 0});
  // Eight pixels fill one byte, and rows are padded to four. 0xFF selects white for the whole row.
  for (int row = 0; row < 8; ++row) out.insert(out.end(), {0xFF, 0, 0, 0});
  // DIB rows run bottom-up, so row 7 is the top one, and 0x80 is its leftmost pixel. Only there is
  // the mask bit set over a white colour bit, which inverts the screen.
  for (int row = 0; row < 8; ++row)
    out.insert(out.end(), {static_cast<uint8_t>(row == 7 ? 0x80 : 0), 0, 0, 0});
  return out;
}

// Each tuple is an image, its side in pixels, and the hotspot's x and y; the images become one
// cursor file, in the order given.
Bytes curFile(const std::vector<std::tuple<Bytes, uint8_t, uint16_t, uint16_t>>& images) {
  std::vector<IcoEntry> entries;
  for (const auto& [image, side, x, y] : images) {
    IcoEntry& entry = entries.emplace_back();
    entry.image = image;
    entry.width = entry.height = side;
    // A cursor's directory entry keeps the hotspot where an icon's keeps planes and bit count, so
    // {image, 32, 3, 30} is stored as planes 3, bitCount 30.
    entry.planes = x;
    entry.bitCount = y;
  }
  return buildIcoFile(entries, 2);
}

// Builds a fresh module for each test: one icon, one bitmap and two cursor groups, the first of
// two images and the second of one. The indexes and file numbers expected below follow from this
// order.
class CliCursors : public ::testing::Test {
 protected:
  void SetUp() override {
    ModuleBuilder builder;
    builder.iconFile(ResourceName::Number(1), icoFile({dibIcon(32, 8)}))
        .bitmapFile(ResourceName::Number(5), bitmapFile({.width = 3, .height = 2, .bitCount = 24}))
        .cursorFile(ResourceName::Number(1),
                    curFile({{dibIconImage(32, 8), 32, 3, 30}, {invertingImage(), 8, 1, 2}}))
        .cursorFile(ResourceName::Number(2), curFile({{dibIconImage(48, 32), 48, 47, 0}}));
    module = builder.build(dir);
  }

  TempDir dir;
  std::string module;
};

TEST_F(CliCursors, CursorsAreListedAfterTheIconsAndBitmapsAndChosenByTypeAndFilter) {
  const CliRun all = RunCli({"list", module});
  ASSERT_EQ(all.status, 0) << all.err;
  const std::vector<std::string> lines = all.lines();
  // Six lines: the icon, its entry in the standard list, the bitmap and three cursors.
  ASSERT_EQ(lines.size(), 6u) << all.out;
  EXPECT_EQ(lines[0].substr(0, 10), "icons\t0\tIc");
  EXPECT_EQ(lines[2].substr(0, 12), "bitmaps\t0\tBi");
  EXPECT_EQ(lines[3], "cursors\t0\tCursor\t32\t32\t1\t8\t0\t" + module);
  EXPECT_EQ(lines[4], "cursors\t1\tCursor\t8\t8\t1\t1\t0\t" + module);
  // The eighth field is the group's own number, not that of its first cursor: cursor 2 is in group
  // 1.
  EXPECT_EQ(lines[5], "cursors\t2\tCursor\t48\t48\t1\t32\t1\t" + module);

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"list", "--filter", "cursors", module},
        std::vector<std::string>{"list", "--type", "cursor", module}}) {
    const CliRun chosen = RunCli(args);
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    // A filtered listing must repeat the last three lines exactly, numbers included.
    EXPECT_EQ(chosen.lines(), std::vector<std::string>(lines.begin() + 3, lines.end())) << args[1];
  }
  // "all" shows icons, bitmaps and cursors in that order; only cursors carry a hotspot.
  const CliRun json = RunCli({"list", "--json", "--filter", "all", module});
  // One fewer than the plain listing, since "all" leaves out the standard list; the cursors
  // therefore start at index 2.
  ASSERT_EQ(json.lines().size(), 5u);
  EXPECT_EQ(json.lines()[0].find("hotspot"), std::string::npos);
  EXPECT_EQ(json.lines()[1].find("hotspot"), std::string::npos);
  EXPECT_NE(json.lines()[2].find("\"list\":\"cursors\""), std::string::npos);
  // The comma closes the number, so types such as 12 cannot match.
  EXPECT_NE(json.lines()[2].find("\"resourceType\":1,"), std::string::npos);
  // The closing brace shows that the hotspot ends the object: a still cursor has no frame or rate
  // after it.
  EXPECT_NE(json.lines()[2].find(",\"hotspotX\":3,\"hotspotY\":30}"), std::string::npos) << json.lines()[2];
  EXPECT_NE(json.lines()[4].find(",\"hotspotX\":47,\"hotspotY\":0}"), std::string::npos) << json.lines()[4];

  // A module of cursors alone is no module without pictures; a cursor file is read as one,
  // by its name and by its content.
  ModuleBuilder onlyCursors;
  onlyCursors.cursorFile(ResourceName::Number(9), curFile({{dibIconImage(16, 4), 16, 0, 15}}));
  const std::string cursorsOnly = onlyCursors.build(dir, "cursors.dll");
  const std::string cur = dir.write("hand.cur", curFile({{dibIconImage(16, 4), 16, 0, 15}}));
  // The copy has no extension, so only its bytes can tell that it is a cursor file.
  fs::copy_file(cur, dir.file("hand"));
  const CliRun some = RunCli({"list", cursorsOnly, cur, dir.file("hand")});
  EXPECT_EQ(some.status, 0) << some.err;
  EXPECT_EQ(some.err.find("no icons or bitmaps"), std::string::npos) << some.err;
  ASSERT_EQ(some.lines().size(), 3u) << some.out;
  // Cursor and group numbers run on across the files of a command: the module's cursor took 0 in
  // both, so this one has 1 and 1.
  EXPECT_EQ(some.lines()[1], "cursors\t1\tCursor\t16\t16\t1\t4\t1\t" + cur);
  EXPECT_EQ(some.lines()[2], "cursors\t2\tCursor\t16\t16\t1\t4\t2\t" + dir.file("hand"));
}

TEST_F(CliCursors, CursorsAreWrittenAsCursorFilesWithTheirHotspotsOrAsPng) {
  const fs::path out = dir.file("out");
  const CliRun all = RunCli({"save-all", "--folder", out, "--create", module});
  ASSERT_EQ(all.status, 0) << all.err;
  // Checked before the later commands write to the same folder; their prefixes keep the names
  // apart.
  EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"1.ico", "2.bmp", "3.cur", "4.cur", "5.cur"}))
      << "cursors continue the numbers of the bitmaps";
  const CliRun png = RunCli({"save-all", "--format", "png", "--folder", out, "--prefix", "p", module});
  ASSERT_EQ(png.status, 0) << png.err;
  const CliRun grouped = RunCli({"save-grouped", "--folder", out, "--prefix", "g", module});
  ASSERT_EQ(grouped.status, 0) << grouped.err;
  const std::string one = (out / "one.cur").string();
  const CliRun oneFile = RunCli({"save-one-file", "--filter", "cursors", "--output", one, module});
  ASSERT_EQ(oneFile.status, 0) << oneFile.err;
  const std::string mixed = (out / "mixed.ico").string();
  const CliRun mixedRun = RunCli({"save-one-file", "--output", mixed, module});
  // Leaving the cursors out is reported on standard error but does not fail the command.
  ASSERT_EQ(mixedRun.status, 0) << mixedRun.err;
  EXPECT_NE(mixedRun.err.find("an icon file holds no cursors: 3 cursors shown were not saved"),
            std::string::npos)
      << mixedRun.err;
  // The bitmap takes no number here: the cursor groups follow the icon's directly.
  for (const char* name : {"g1.ico", "g2.cur", "g3.cur"}) EXPECT_TRUE(fs::exists(out / name)) << name;

  // icotool reads the hotspots back.
  const std::optional<std::string> listed = ShellOutput("icotool -l " + (out / "3.cur").string(), false);
  // Skipping ends the test here, so the Pillow checks below do not run either.
  if (!listed) GTEST_SKIP() << "icotool is missing";
  EXPECT_NE(listed->find("--cursor"), std::string::npos) << *listed;
  EXPECT_NE(listed->find("--hotspot-x=3 --hotspot-y=30"), std::string::npos) << *listed;
  const std::string group = ShellOutput("icotool -l " + (out / "g2.cur").string(), false).value_or("");
  EXPECT_NE(
      group.find("--index=2 --width=8 --height=8 --bit-depth=1 --palette-size=2 --hotspot-x=1 --hotspot-y=2"),
      std::string::npos)
      << group;
  const std::string all3 = ShellOutput("icotool -l " + one, false).value_or("");
  // Index 3 comes from the second cursor group, so one file joins the images of both.
  EXPECT_NE(
      all3.find(
          "--index=3 --width=48 --height=48 --bit-depth=32 --palette-size=0 --hotspot-x=47 --hotspot-y=0"),
      std::string::npos)
      << all3;
  const std::string icons = ShellOutput("icotool -l " + mixed, false).value_or("");
  EXPECT_NE(icons.find("--icon --index=1 --width=32"), std::string::npos) << icons;
  EXPECT_EQ(icons.find("--index=2"), std::string::npos) << "an icon file holds the icons alone: " << icons;

  // Pillow reads each cursor file with the pixels of the PNG written of the same cursor.
  if (!referenceToolAvailable(ReferenceTool::Pillow)) GTEST_SKIP() << "Pillow is missing";
  // Cursor 4, the inverting one, is checked by its PNG alone further down.
  for (const auto& [cur, written] : {std::pair{"3.cur", "p3.png"}, std::pair{"5.cur", "p5.png"}}) {
    const auto read = referenceDecode((out / cur).string(), ReferenceTool::Pillow);
    const auto ours = referenceDecode((out / written).string(), ReferenceTool::Pillow);
    ASSERT_TRUE(read && ours) << cur;
    EXPECT_EQ(read->width, ours->width);
    EXPECT_EQ(read->rgba, ours->rgba) << cur;
  }
  // The inverting pixel of the monochrome cursor is black in its PNG, the others white.
  const auto inverting = referenceDecode((out / "p4.png").string(), ReferenceTool::Pillow);
  ASSERT_TRUE(inverting);
  ASSERT_EQ(inverting->width, 8);
  // PNG cannot express inversion, so the pixel with mask and colour bits both set comes out opaque
  // black. Its neighbour, with the mask bit clear, stays opaque white.
  EXPECT_EQ(std::vector<uint8_t>(inverting->pixel(0, 0), inverting->pixel(0, 0) + 4),
            (std::vector<uint8_t>{0, 0, 0, 255}));
  EXPECT_EQ(std::vector<uint8_t>(inverting->pixel(1, 0), inverting->pixel(1, 0) + 4),
            (std::vector<uint8_t>{255, 255, 255, 255}));
}

}  // namespace
}  // namespace glyph::test
