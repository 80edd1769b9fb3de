// The thumbnailer takes every picture the other programs take, however large its RGBA would
// be, and says why it could not write its output.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "cli/cli_runner.h"
#include "formats/images/png_decoder.h"
#include "support/byte_builder.h"
#include "support/resource_bombs.h"
#include "support/temp_dir.h"
#include "thumbnail.h"

namespace glyph {
namespace {

// A bitmap file around a packed RLE8 bitmap whose every pixel is palette entry 0, made red.
std::vector<uint8_t> redBitmapFile(int32_t width, int32_t height) {
  std::vector<uint8_t> packed = test::rle8Bomb(width, height);
  constexpr size_t kPalette = 40;
  packed[kPalette] = 0x00;  // blue, green, red of entry 0
  packed[kPalette + 1] = 0x00;
  packed[kPalette + 2] = 0xFF;
  std::vector<uint8_t> file = {'B', 'M'};
  test::put32(file, static_cast<uint32_t>(14 + packed.size()));
  test::put32(file, 0);
  test::put32(file, 14 + 40 + 256 * 4);
  file.insert(file.end(), packed.begin(), packed.end());
  return file;
}

// 16,384 pixels a side at 8 bits is what the readers take (256 MiB of pixels, 1 GiB as RGBA):
// the command-line tool lists it and the thumbnailer makes its thumbnail from its rows. A
// side more is refused by both.
TEST(ThumbnailerLimits, TheLargestBitmapTheReadersTakeMakesAThumbnail) {
  test::TempDir dir;
  const std::string largest = dir.write("largest.bmp", redBitmapFile(16384, 16384));
  const test::CliRun listed = test::RunCli({"list", largest});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_NE(listed.out.find("\tBitmap\t16384\t16384\t1\t8\t"), std::string::npos) << listed.out;

  auto png = thumb::MakeThumbnail(largest, 128);
  ASSERT_TRUE(png) << png.error().message;
  auto picture = decodePng(ByteView(png->data(), png->size()));
  ASSERT_TRUE(picture) << picture.error().message;
  ASSERT_TRUE(picture->color);
  EXPECT_EQ(picture->color->width, 128);
  EXPECT_EQ(picture->color->height, 128);
  const std::vector<uint8_t> red = {0x00, 0x00, 0xFF};  // blue, green, red
  EXPECT_EQ(std::vector<uint8_t>(picture->color->bits.data(), picture->color->bits.data() + 3), red);

  const std::string over = dir.write("over.bmp", redBitmapFile(16385, 16));
  EXPECT_EQ(test::RunCli({"list", over}).status, 1);
  EXPECT_FALSE(thumb::MakeThumbnail(over, 128));
}

#ifdef GLYPHCRATE_THUMBNAILER
struct ThumbnailerRun {
  int status = -1;
  std::string said;
};

ThumbnailerRun RunThumbnailer(const std::string& input, const std::string& output) {
  const std::string command = std::string(GLYPHCRATE_THUMBNAILER) + " '" + input + "' '" + output + "' 2>&1";
  ThumbnailerRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) run.said += buffer;
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// An output that cannot be made or written exits with 1 and says why.
TEST(ThumbnailerLimits, OutputFailuresGiveTheirReason) {
  test::TempDir dir;
  const std::string input = std::string(GLYPHCRATE_BINARY_DIR) + "/data/SHELL32.dll";
  const std::string missing = dir.file("missing/thumb.png");
  const struct {
    std::string output;
    std::string said;
  } cases[] = {
      {missing, "cannot create " + missing + ": No such file or directory"},
      {dir.path().string(), "cannot create " + dir.path().string() + ": Is a directory"},
      {"/dev/full", "cannot write /dev/full: No space left on device"},
  };
  for (const auto& c : cases) {
    if (c.output == "/dev/full" && !std::filesystem::exists(c.output)) continue;
    const ThumbnailerRun run = RunThumbnailer(input, c.output);
    EXPECT_EQ(run.status, 1) << c.output;
    EXPECT_EQ(run.said, "glyphcrate-thumbnailer: " + c.said + "\n");
  }
}
#endif

}  // namespace
}  // namespace glyph
