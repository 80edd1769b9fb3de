// The thumbnailer: which image it takes, how it scales, what it refuses, and the program's
// exit status and output.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "formats/images/rgba_scale.h"
#include "cli/cli_runner.h"
#include "support/ani_builder.h"
#include "support/process_io.h"
#include "support/module_builder.h"
#include "support/png_encoder.h"
#include "support/reference_decoder.h"
#include "support/temp_dir.h"
#include "thumbnail.h"
#include "writers/writer_fixtures.h"

// POSIX leaves it to the program to declare this; runThumbnailer passes it on so that the child
// gets the environment of the test.
extern char** environ;

namespace glyph {
namespace {

using thumb::IconCandidate;
using thumb::PreferenceOrder;

TEST(ThumbnailChoice, SmallestAtLeastTheSizeThenDeepestElseLargest) {
  // A candidate is width, height and bit depth, and chosen is an index into group. With 100 asked
  // of 256, 64 and 512, the 64 is too small and 256 is nearer than 512, so index 0 is expected.
  struct Case {
    const char* name;
    std::vector<IconCandidate> group;
    uint32_t size;
    size_t chosen;
  };
  const std::vector<Case> cases = {
      {"the smallest that is big enough",
       {{16, 16, 32}, {256, 256, 32}, {128, 128, 8}, {48, 48, 32}},
       128,
       2},
      {"the deepest of equal sizes", {{128, 128, 4}, {128, 128, 32}, {128, 128, 8}}, 128, 1},
      {"bigger than asked, the nearest", {{256, 256, 32}, {64, 64, 32}, {512, 512, 32}}, 100, 0},
      {"none big enough: the largest", {{16, 16, 32}, {48, 48, 8}, {32, 32, 32}}, 128, 1},
      {"none big enough: the deepest largest", {{48, 48, 4}, {48, 48, 32}, {16, 16, 32}}, 256, 1},
      {"the longer side counts", {{200, 64, 8}, {130, 130, 8}}, 128, 1},
      {"equal ones keep directory order", {{32, 32, 8}, {32, 32, 8}}, 16, 0},
      {"one image", {{16, 16, 1}}, 128, 0},
  };
  for (const Case& c : cases) {
    const std::vector<size_t> order = PreferenceOrder(c.group, c.size);
    // The size is asserted first because front() on an empty vector is undefined, and because
    // images that were not chosen must stay in the order as fallbacks.
    ASSERT_EQ(order.size(), c.group.size()) << c.name;
    EXPECT_EQ(order.front(), c.chosen) << c.name;
  }
  // The fallbacks: every big-enough image before any smaller one.
  EXPECT_EQ(PreferenceOrder({{16, 16, 32}, {256, 256, 32}, {128, 128, 8}, {48, 48, 32}}, 128),
            (std::vector<size_t>{2, 1, 3, 0}));
}

RgbaPixels hardEdge(uint32_t width, uint32_t height) {
  // Opaque orange on the left half, clear black on the right: the colour under alpha 0 is
  // exactly what would darken an edge if it were averaged in.
  RgbaPixels p;
  p.width = width;
  p.height = height;
  // Widening width first makes the whole product a size_t, so it cannot wrap at 32 bits.
  p.rgba.resize(size_t{width} * height * 4);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      uint8_t* px = p.row(y) + size_t{x} * 4;
      if (x < width / 2) {
        px[0] = 255;
        px[1] = 128;
        px[2] = 0;
        px[3] = 255;
      } else {
        px[0] = px[1] = px[2] = px[3] = 0;
      }
    }
  }
  return p;
}

TEST(ThumbnailScaling, DownscaledEdgesKeepTheirColour) {
  // The edge lies at half the width: column 64 of 128 and 50 of 100, both on a pixel boundary, but
  // 38.5 of 77, inside a pixel.
  for (const uint32_t size : {128u, 100u, 77u}) {
    const RgbaPixels scaled = scaleToFit(hardEdge(256, 256), size);
    ASSERT_EQ(scaled.width, size);
    ASSERT_EQ(scaled.height, size);
    int partial = 0;
    for (uint32_t y = 0; y < scaled.height; ++y) {
      for (uint32_t x = 0; x < scaled.width; ++x) {
        const uint8_t* px = scaled.row(y) + size_t{x} * 4;
        // A fully clear pixel shows no colour, so what its colour bytes hold is left open.
        if (px[3] == 0) continue;
        if (px[3] != 255) ++partial;
        // No dark fringe: every pixel that shows anything shows the orange.
        ASSERT_EQ(px[0], 255) << size << " at " << x << "," << y << " alpha " << int{px[3]};
        ASSERT_EQ(px[1], 128) << size << " at " << x << "," << y;
        ASSERT_EQ(px[2], 0) << size << " at " << x << "," << y;
      }
      // The coverage of each column: left of the edge opaque, right of it clear.
      EXPECT_EQ(scaled.row(y)[3], 255);
      EXPECT_EQ(scaled.row(y)[(size_t{scaled.width} - 1) * 4 + 3], 0);
    }
    if (size % 2 == 1) {
      // At 77 the edge crosses one column, which gives one partly covered pixel in each of the 77
      // rows.
      EXPECT_EQ(partial, static_cast<int>(size)) << "an odd size cuts a column in half";
    }
  }
}

TEST(ThumbnailScaling, UpOnlyByWholeFactorsPixelForPixel) {
  // An empty group is allowed and gives an empty order, so a caller must not take its front
  // unchecked.
  EXPECT_EQ(thumb::PreferenceOrder({}, 128).size(), 0u);
  // 128 / 48 is 2 in whole numbers, so both sides double to 96. A factor of 3 would give 144 and
  // overflow the square.
  const ScaledSize up = fittedSize(48, 48, 128);
  EXPECT_EQ(up.width, 96u);
  EXPECT_EQ(up.height, 96u);
  EXPECT_EQ(fittedSize(100, 100, 128).width, 100u) << "no whole factor fits: kept";
  // The longer side sets the factor: 128 / 16 is 8, and the height becomes 8 * 8 = 64.
  EXPECT_EQ(fittedSize(16, 8, 128).height, 64u);
  const ScaledSize wide = fittedSize(300, 100, 128);
  EXPECT_EQ(wide.width, 128u);
  // Shrinking is not held to whole factors: 100 * 128 / 300 is 42.67, which rounds to 43.
  EXPECT_EQ(wide.height, 43u);
  EXPECT_EQ(fittedSize(1000, 1, 10).height, 1u) << "never below one pixel";

  RgbaPixels small = hardEdge(4, 2);
  // Both rows of hardEdge are alike; changing the red of one pixel in the second row makes a
  // mix-up of rows visible.
  small.row(1)[0] = 9;
  // 13 / 4 is 3 in whole numbers, so 4 x 2 becomes 12 x 6 and the spare pixel of the 13 is not
  // used.
  const RgbaPixels big = scaleToFit(small, 13);
  ASSERT_EQ(big.width, 12u);
  ASSERT_EQ(big.height, 6u);
  for (uint32_t y = 0; y < big.height; ++y) {
    for (uint32_t x = 0; x < big.width; ++x) {
      // Each source pixel must fill a block of 3 x 3: columns 3 to 5 of the result all come from
      // source column 1.
      const uint8_t* want = small.row(y / 3) + size_t{x / 3} * 4;
      const uint8_t* got = big.row(y) + size_t{x} * 4;
      ASSERT_TRUE(std::equal(want, want + 4, got)) << x << "," << y;
    }
  }
}

// --- The program ---------------------------------------------------------------------------

int runThumbnailer(const std::vector<std::string>& args) {
  std::vector<std::string> all = {GLYPHCRATE_THUMBNAILER};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of all, so all must not grow or change after this loop and must
  // outlive the spawn call. The null added next ends the list, as posix_spawn requires.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output and standard error both go to /dev/null, so callers learn only the exit
  // status; the tests of the program's text run it another way.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // A failed spawn, a failed wait and a child ended by a signal all give -1, which cannot be
  // mistaken for the statuses 0, 1 and 2 that the tests expect.
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// GoogleTest makes a new fixture object for each test, so each gets an empty folder of its own and
// file names may repeat between tests.
class Thumbnailer : public testing::Test {
 protected:
  test::TempDir dir;
};

TEST_F(Thumbnailer, ModulesIconFilesAndBitmapsGiveThumbnails) {
  // The skip returns from the test body, so it has to stand here in the test itself and ahead of
  // any use of the corpus.
  GLYPHCRATE_NEEDS_CORPUS();
  struct Case {
    std::string input;
    std::vector<std::string> options;
    uint32_t width;
    uint32_t height;
  };
  const std::string corpus = test::sharedCorpus().string();
  const std::vector<Case> cases = {
      {"/usr/share/nsis/Stubs/zlib-x86-unicode", {}, 128, 128},
      {"/usr/share/nsis/Stubs/lzma-amd64-unicode", {"-s", "16"}, 16, 16},
      {corpus + "/ico/pillow.ico", {}, 128, 128},                       // 256 PNG down to 128
      {corpus + "/ico/python.ico", {"-s", "256"}, 240, 240},            // its largest, 48, up by 5
      {corpus + "/bmpsuite/g/pal8nonsquare.bmp", {"-s", "32"}, 32, 8},  // 127 x 32
      {(test::binaryDir() / "data/SHELL32.dll").string(), {"-s", "48"}, 48, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const std::string out = dir.file("thumb.png");
    std::vector<std::string> args = c.options;
    args.push_back(c.input);
    args.push_back(out);
    ASSERT_EQ(runThumbnailer(args), 0);
    // The size is read back with an outside decoder, so a mistake shared by the project's own PNG
    // writer and reader cannot hide.
    const auto image = test::referenceDecode(out, test::ReferenceTool::ImageMagick);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, static_cast<int>(c.width));
    EXPECT_EQ(image->height, static_cast<int>(c.height));
    // The cases share one output name; removing the file keeps a later case from passing on the
    // picture of an earlier one.
    std::filesystem::remove(out);
  }
}

TEST_F(Thumbnailer, TheModuleShowsItsFirstGroup) {
  test::ModuleBuilder builder(test::ModuleArch::x86);
  // Group 1 (first in directory order) is red and 32 pixels; group 2 is green and larger.
  auto solid = [](int32_t side, uint8_t r, uint8_t g) {
    wtest::IconPicture p = wtest::patternIcon(side, side, 24, 1, true);
    // The bytes of a pixel are blue, green, red. Sides of 32 and 64 give rows of 96 and 192 bytes,
    // both multiples of 4, so rows need no padding that would throw the step of three out of line.
    for (size_t i = 0; i + 2 < p.colour.size(); i += 3) {
      p.colour[i] = 0;
      p.colour[i + 1] = g;
      p.colour[i + 2] = r;
    }
    return p;
  };
  builder.iconFile(ResourceName::Number(1), wtest::icoFile({wtest::entryFor(solid(32, 255, 0))}));
  builder.iconFile(ResourceName::Number(2), wtest::icoFile({wtest::entryFor(solid(64, 0, 255))}));
  const std::string module = builder.build(dir);
  // Size 64 is an exact match for the image in group 2, so a search across all groups would return
  // that one. The 32 expected below also shows that FilePicture returns the image unscaled.
  const auto picture = thumb::FilePicture(module, 64);
  ASSERT_TRUE(picture) << picture.error().message;
  EXPECT_EQ(picture->width, 32u);
  EXPECT_EQ(picture->row(5)[0], 255);
  EXPECT_EQ(picture->row(5)[1], 0);
}


// Of a module only its headers, its directory and the images tried are read, so data
// appended to an installer costs nothing; of an icon file only the directory and the image
// shown.
TEST_F(Thumbnailer, OnlyTheImageShownIsRead) {
  const std::string bare = "/usr/share/nsis/Stubs/zlib-x86-unicode";
  const std::string overlaid = dir.file("installer.exe");
  std::filesystem::copy_file(bare, overlaid);
  {
    // The inner scope closes the stream, so the 64 MiB of zeros are flushed to the file before it
    // is read.
    std::ofstream out(overlaid, std::ios::binary | std::ios::app);
    const std::vector<char> block(1 << 20, 0);
    for (int i = 0; i < 64; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  const auto small = wtest::patternIcon(16, 16, 32, 1, true);
  const auto big = wtest::patternIcon(256, 256, 32, 2, true);
  const wtest::Bytes ico = wtest::icoFile({wtest::entryFor(small), wtest::entryFor(big)});
  const std::string icon = dir.write("two.ico", ico);

  struct Case {
    std::string input;
    std::string same;  // a file that shows the same picture
    uint32_t size;
    uint64_t readAtMost;
  };
  // The limits are far below what a wrong read would cost: 64 KiB against 64 MiB of appended data,
  // and 8 KiB against the 256 * 256 * 4 = 262,144 colour bytes of the large icon image.
  const std::vector<Case> cases = {
      {overlaid, bare, 128, 64 * 1024},
      {icon, icon, 16, 8 * 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // The counter covers the whole process, so only the call under test may stand between the two
    // readings. The comparison picture is loaded after them for that reason.
    const uint64_t before = test::processReadBytes();
    const auto picture = thumb::FilePicture(c.input, c.size);
    const uint64_t read = test::processReadBytes() - before;
    ASSERT_TRUE(picture) << picture.error().message;
    EXPECT_LE(read, c.readAtMost);
    const auto same = thumb::FilePicture(c.same, c.size);
    ASSERT_TRUE(same);
    EXPECT_EQ(picture->width, same->width);
    EXPECT_EQ(picture->height, same->height);
    EXPECT_EQ(picture->rgba, same->rgba);
  }
  // The icon is compared with itself above, which would hold for either image; this pins the
  // choice to the small one.
  EXPECT_EQ(thumb::FilePicture(icon, 16)->width, 16u);
}

TEST_F(Thumbnailer, ColourUnderTheMaskIsTransparent) {
  // An 8-bit icon whose mask covers coloured pixels, at its own size: no scaling.
  const wtest::IconPicture picture = wtest::patternIcon(16, 16, 8, 5);
  const std::string ico = dir.write("masked.ico", wtest::icoFile({wtest::entryFor(picture)}));
  const std::string out = dir.file("thumb.png");
  ASSERT_EQ(runThumbnailer({"-s", "16", ico, out}), 0);
  const auto image = test::referenceDecode(out, test::ReferenceTool::Pillow);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 16);
  ASSERT_EQ(image->height, 16);
  int masked = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // A mask row of 16 pixels takes 2 bytes, padded to 4, and the bottom row comes first: y = 0
      // reads from byte 60.
      const size_t row = static_cast<size_t>(15 - y) * 4;  // bottom-up rows of 4 bytes
      // The leftmost pixel is the highest bit of its byte, so x = 10 is bit 5 of the second byte.
      const bool set = (picture.mask[row + static_cast<size_t>(x) / 8] >> (7 - x % 8)) & 1;
      const uint8_t* p = image->pixel(x, y);
      if (set) {
        ++masked;
        // The colour must be cleared along with the alpha, so all four channels are compared.
        EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{0, 0, 0, 0}))
            << x << "," << y;
      } else {
        EXPECT_EQ(p[3], 255) << x << "," << y;
      }
    }
  }
  // Without a masked pixel the transparent branch would never have run and the test would prove
  // nothing about it.
  EXPECT_GT(masked, 0);
}

TEST_F(Thumbnailer, FilesWithoutIconsAreRefusedAndNothingIsWritten) {
  GLYPHCRATE_NEEDS_CORPUS();
  test::ModuleBuilder builder(test::ModuleArch::x64);
  builder.bitmapFile(ResourceName::Number(1),
                     test::readFile((test::sharedCorpus() / "bmpsuite/g/pal8.bmp").string()));
  const std::string bitmapsOnly = builder.build(dir, "bitmaps.dll");
  const std::string text = dir.write("notes.txt", {'h', 'e', 'l', 'l', 'o'});
  // A 6-byte header and one 16-byte entry, 22 bytes in all. The entry claims 0xFFFF bytes of image
  // at offset 22, which is exactly where the file ends.
  const std::string brokenIco = dir.write("broken.ico", {0, 0,  1, 0,    1,    0, 16, 16, 0, 0, 1,
                                                         0, 32, 0, 0xFF, 0xFF, 0, 0,  22, 0, 0, 0});
  for (const std::string& input :
       {bitmapsOnly, text, brokenIco, dir.file("missing.exe"), dir.path().string()}) {
    SCOPED_TRACE(input);
    const std::string out = dir.file("thumb.png");
    EXPECT_EQ(runThumbnailer({input, out}), 1);
    EXPECT_FALSE(std::filesystem::exists(out)) << "nothing is written";
  }
  // An output that exists already is left as it was.
  const std::string kept = dir.write("kept.png", {1, 2, 3});
  // The program must therefore have its picture before it opens the output; opening it for writing
  // first would empty the file.
  EXPECT_EQ(runThumbnailer({text, kept}), 1);
  EXPECT_EQ(test::readFile(kept), (std::vector<unsigned char>{1, 2, 3}));
}

// Files named .ico that hold a PNG or a bitmap are read by what they hold, by the thumbnailer
// (which tells kinds by content) and by the command-line tool (which goes by the name) alike:
// a cursor file is drawn and listed as a cursor; a RIFF file is refused by both.
TEST_F(Thumbnailer, FilesNamedIcoAgreeWithTheCommandLineTool) {
  std::vector<uint8_t> rgba(40 * 24 * 4, 0x80);
  wtest::Bytes riff = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'A', 'C', 'O', 'N'};
  // 48 bytes fit the size field of 40, which leaves out the 8 bytes of the tag and the field
  // itself, so the file is not refused for being too short.
  riff.resize(48);
  const struct {
    std::string path;
    int status;
    std::string kind;  // what the tool lists, or the reason it gives
    uint32_t width, height;
  } cases[] = {
      {dir.write("png.ico", test::encodeRgbaPng(40, 24, rgba)), 0, "\tIcon\t40\t24\t1\t32\t", 40, 24},
      {dir.write("bmp.ico", wtest::bmpFile(wtest::patternIcon(20, 12, 8, 1))), 0, "\tBitmap\t20\t12\t1\t8\t",
       40, 24},  // up by 2
      {dir.write("cursor.ico", wtest::icoFile({wtest::entryFor(wtest::patternIcon(16, 16, 8, 1))}, 2)), 0,
       "\tCursor\t16\t16\t1\t8\t", 32, 32},  // up by 2
      {dir.write("riff.ico", riff), 1, "a RIFF file, not an icon file", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string out = dir.file("thumb.png");
    // With 40 asked, the 40 x 24 PNG keeps its size, 20 x 12 doubles to 40 x 24, and 16 x 16
    // doubles to 32 x 32 because a factor of 3 would give 48.
    EXPECT_EQ(runThumbnailer({"-s", "40", c.path, out}), c.status);
    const test::CliRun run = test::RunCli({"list", c.path});
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.status != 0) {
      EXPECT_FALSE(std::filesystem::exists(out));
      EXPECT_NE(run.err.find(c.path + ": no picture could be read: " + c.kind), std::string::npos) << run.err;
      // A refused file has no listing and no thumbnail, so the checks below do not apply to it.
      continue;
    }
    ASSERT_EQ(run.lines().size(), 1u) << run.out;
    EXPECT_NE(run.out.find(c.kind), std::string::npos) << run.out;
    const auto thumbnail = test::referenceDecode(out, test::ReferenceTool::ImageMagick);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width, static_cast<int>(c.width));
    EXPECT_EQ(thumbnail->height, static_cast<int>(c.height));
    std::filesystem::remove(out);
  }
}

// An animated cursor shows the frame of its first step, drawn as that frame's own file is; one
// that cannot be taken apart is refused.
TEST_F(Thumbnailer, AnAnimatedCursorIsDrawnAsTheFrameOfItsFirstStep) {
  const wtest::Bytes small = wtest::icoFile({wtest::entryFor(wtest::patternIcon(16, 16, 8, 1))}, 2);
  const wtest::Bytes large = wtest::icoFile({wtest::entryFor(wtest::patternIcon(32, 32, 8, 2))}, 2);
  // The steps 1, 0 play the second frame first, so the large cursor is the one to draw. A reader
  // that ignored the steps would take the small one.
  const std::string ani = dir.write("busy.ani", test::aniFile({small, large}, {1, 0}));
  const std::string frame = dir.write("frame.cur", large);
  ASSERT_EQ(runThumbnailer({"-s", "32", ani, dir.file("ani.png")}), 0);
  ASSERT_EQ(runThumbnailer({"-s", "32", frame, dir.file("frame.png")}), 0);
  const auto drawn = test::referenceDecode(dir.file("ani.png"), test::ReferenceTool::ImageMagick);
  const auto expected = test::referenceDecode(dir.file("frame.png"), test::ReferenceTool::ImageMagick);
  ASSERT_TRUE(drawn && expected);
  EXPECT_EQ(drawn->width, 32);
  // The width alone proves little, since the 16-pixel frame would also be doubled to 32; comparing
  // the pixels tells the two patterns apart.
  EXPECT_EQ(drawn->rgba, expected->rgba);

  wtest::Bytes cut = test::aniFile({small, large}, {1, 0});
  // Losing 40 bytes at the end leaves the sizes written earlier in the file pointing past what is
  // there.
  cut.resize(cut.size() - 40);
  EXPECT_EQ(runThumbnailer({dir.write("cut.ani", cut), dir.file("cut.png")}), 1);
  EXPECT_FALSE(std::filesystem::exists(dir.file("cut.png")));
}

TEST_F(Thumbnailer, UsageErrorsExitWithTwo) {
  const std::string input = "/usr/share/nsis/Stubs/zlib-x86-unicode";
  const std::string out = dir.file("t.png");
  // Status 2 is kept for a bad command line and 1 for a file that gives no picture. The cases
  // cover too few and too many arguments, an unknown option, and a size that is missing, zero, too
  // large or followed by a letter. In the third, the input path itself is taken as the size.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {input},
                                             {"-s", input, out},
                                             {"-s", "0", input, out},
                                             {"-s", "12x", input, out},
                                             {"-s", "5000", input, out},
                                             {"--bogus", input, out},
                                             {input, out, "extra"},
                                             {"-s"}}) {
    EXPECT_EQ(runThumbnailer(args), 2) << testing::PrintToString(args);
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  // Asking for help needs no files and counts as success.
  EXPECT_EQ(runThumbnailer({"--help"}), 0);
}

}  // namespace
}  // namespace glyph
