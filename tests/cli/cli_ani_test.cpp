// Animated cursors on the command line: an .ani file (by its name, by its content, from
// standard input) or a module's animated cursor resource is one group of cursors whose JSON
// lines carry each frame and its rate; save-grouped writes the animation back as read
// (checked with a struct walk of the RIFF and Pillow), a frame alone is a cursor file.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "cli/cli_runner.h"
#include "formats/images/ani_file_decoder.h"
#include "sources/module_fixtures.h"
#include "support/ani_builder.h"
#include "support/ico_builder.h"
#include "support/module_builder.h"
#include "support/reference_decoder.h"
#include "support/temp_dir.h"

namespace glyph::test {
namespace {

namespace fs = std::filesystem;

// A cursor file of one side x side image at bitCount with its hotspot.
Bytes cursorFrame(int side, uint16_t bitCount, uint16_t x, uint16_t y) {
  IcoEntry entry;
  entry.image = dibIconImage(side, bitCount);
  entry.width = entry.height = static_cast<uint8_t>(side);
  entry.planes = x;
  entry.bitCount = y;
  return buildIcoFile({entry}, 2);
}

class CliAni : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three frames, the last an icon file; four steps in an order of their own.
    ani = aniFile({cursorFrame(32, 8, 3, 30), cursorFrame(16, 4, 1, 2), icoFile({dibIcon(24, 8)})},
                  {2, 0, 1, 0}, {4, 6, 8, 10});
    path = dir.write("busy.ani", ani);
  }

  TempDir dir;
  Bytes ani;
  std::string path;
};

TEST_F(CliAni, FramesAreOneCursorGroupWithTheirFrameAndRateByNameByContentAndFromStandardInput) {
  const CliRun run = RunCli({"list", path});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.lines(), (std::vector<std::string>{"cursors\t0\tCursor\t32\t32\t1\t8\t0\t" + path,
                                                   "cursors\t1\tCursor\t16\t16\t1\t4\t0\t" + path,
                                                   "cursors\t2\tCursor\t24\t24\t1\t8\t0\t" + path}));
  const CliRun json = RunCli({"list", "--json", path});
  ASSERT_EQ(json.lines().size(), 3u) << json.err;
  EXPECT_NE(json.lines()[0].find(",\"hotspotX\":3,\"hotspotY\":30,\"frame\":0,\"rate\":6}"),
            std::string::npos)
      << json.lines()[0];
  EXPECT_NE(json.lines()[2].find(",\"hotspotX\":0,\"hotspotY\":0,\"frame\":2,\"rate\":4}"), std::string::npos)
      << json.lines()[2];

  // Without its extension, and from standard input, it is told by its bytes.
  fs::copy_file(path, dir.file("busy"));
  const CliRun unnamed = RunCli({"list", dir.file("busy")});
  EXPECT_EQ(unnamed.lines().size(), 3u) << unnamed.err;
  const std::string piped = ShellOutput("cat " + path + " | " GLYPHCRATE_CLI " list -", true).value_or("");
  EXPECT_EQ(std::count(piped.begin(), piped.end(), '\n'), 3) << piped;
  EXPECT_NE(piped.find("cursors\t2\tCursor\t24\t24\t1\t8\t0\t-\n"), std::string::npos) << piped;

  // A RIFF file of another form is refused as before.
  const std::string wave = dir.write("sound.ico", riffFile(riffChunk("fmt ", Bytes(16)), "WAVE"));
  const CliRun refused = RunCli({"list", wave});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("a RIFF file, not an icon file"), std::string::npos) << refused.err;

  // In a module: after its cursor group, one group per animated resource.
  ModuleBuilder builder;
  builder.cursorFile(ResourceName::Number(1), cursorFrame(16, 4, 5, 6))
      .aniCursorFile(ResourceName::Number(2), ani)
      .aniCursorFile(ResourceName::Number(3), ani, true);
  const std::string module = builder.build(dir);
  const CliRun fromModule = RunCli({"list", "--json", module});
  ASSERT_EQ(fromModule.lines().size(), 7u) << fromModule.err;
  EXPECT_NE(fromModule.lines()[1].find("\"resourceType\":21,\"resourceName\":2,"), std::string::npos)
      << fromModule.lines()[1];
  EXPECT_NE(fromModule.lines()[1].find("\"groupIndex\":1,"), std::string::npos) << fromModule.lines()[1];
  EXPECT_NE(fromModule.lines()[6].find("\"resourceType\":22,"), std::string::npos) << fromModule.lines()[6];
  EXPECT_NE(fromModule.lines()[6].find("\"groupIndex\":2,"), std::string::npos) << fromModule.lines()[6];
}

TEST_F(CliAni, AnAnimationIsSavedAsReadAndItsFramesAloneAsCursorFiles) {
  const fs::path out = dir.file("out");
  ASSERT_EQ(RunCli({"save-grouped", "--folder", out, "--create", "--prefix", "g", path}).status, 0);
  ASSERT_EQ(RunCli({"save-all", "--folder", out, path}).status, 0);
  ASSERT_EQ(RunCli({"save-all", "--format", "png", "--folder", out, "--prefix", "p", path}).status, 0);
  const std::string one = (out / "one.cur").string();
  ASSERT_EQ(RunCli({"save-one-file", "--filter", "cursors", "--output", one, path}).status, 0);
  for (const char* name : {"g1.ani", "1.cur", "2.cur", "3.cur", "p1.png", "p3.png"})
    EXPECT_TRUE(fs::exists(out / name)) << name;

  // Read back, the animation has the frames (byte for byte) and the steps it was read with.
  const Bytes written = readFile((out / "g1.ani").string());
  const auto before = decodeAniFile(ByteView(ani.data(), ani.size()));
  const auto after = decodeAniFile(ByteView(written.data(), written.size()));
  ASSERT_TRUE(before && after);
  EXPECT_EQ(after->steps, before->steps);
  ASSERT_EQ(after->frames.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const ByteView a = after->frames[i], b = before->frames[i];
    EXPECT_EQ(Bytes(a.data(), a.data() + a.size()), Bytes(b.data(), b.data() + b.size())) << i;
  }
  // Frames alone: cursor files with their hotspots, the icon frame's 0, 0; one file of all three.
  const Bytes third = readFile((out / "3.cur").string());
  ASSERT_GE(third.size(), 22u);
  EXPECT_EQ(get16(third, 2), 2);
  EXPECT_EQ(get16(third, 10), 0);
  const Bytes all = readFile(one);
  ASSERT_GE(all.size(), 6u);
  EXPECT_EQ(get16(all, 2), 2);
  EXPECT_EQ(get16(all, 4), 3);

  // An independent reader: the RIFF walked with struct alone, each frame opened by Pillow with
  // the pixels of the PNG written of it.
  if (!referenceToolAvailable(ReferenceTool::Pillow)) GTEST_SKIP() << "Pillow is missing";
  const std::string script = std::string(GLYPHCRATE_SOURCE_DIR) + "/tests/cli/ani_walk.py";
  const std::string walked = ShellOutput("/usr/bin/python3 " + script + " " + (out / "g1.ani").string() +
                                             " " + (out / "p1.png").string() + " " +
                                             (out / "p2.png").string() + " " + (out / "p3.png").string(),
                                         true)
                                 .value_or("");
  EXPECT_EQ(walked,
            "frames 3 3\n"
            "steps 2@4 0@6 1@8 0@10\n"
            "frame 0 type 2 32x32 hotspot 3,30 same\n"
            "frame 1 type 2 16x16 hotspot 1,2 same\n"
            "frame 2 type 1 24x24 hotspot 1,8 same\n");
}

// Cursors and animated cursors compiled by windres into a resource file list what the module
// linked from the same script lists.
TEST_F(CliAni, AResourceFileOfCursorsListsWhatItsLinkedModuleLists) {
  ModuleBuilder builder;
  builder.iconFile(ResourceName::Number(1), icoFile({dibIcon(32, 8)}))
      .cursorFile(ResourceName::Number(1), cursorFrame(32, 4, 7, 8))
      .cursorFile(ResourceName::Text("HAND"), cursorFrame(16, 8, 0, 15))
      .aniCursorFile(ResourceName::Number(5), ani)
      .aniCursorFile(ResourceName::Text("WAIT"), ani, true);
  const std::string module = builder.build(dir);
  const std::string res = builder.buildResourceFile(dir);
  for (const auto& [linked, compiled] : ListEach(module, res)) {
    ASSERT_EQ(linked.status, 0) << linked.err;
    ASSERT_EQ(compiled.status, 0) << compiled.err;
    EXPECT_EQ(linked.lines().size(), 2u + 2u + 3u + 3u)
        << linked.out;  // icon and standard, 2 cursors, 2 animations
    EXPECT_EQ(WithoutPath(compiled.out, res), WithoutPath(linked.out, module));
    EXPECT_EQ(compiled.err, "");
  }
}

}  // namespace
}  // namespace glyph::test
