/*
 * Writes lists of icons with WriteMultiIconFile and checks the bytes of the result against sizes
 * and offsets worked out by hand. Image blocks are also held against what WriteIconFile makes of
 * the same icon and depth, so the two writers have to agree. Other tests cover odd lists and
 * failing writes: a null handle, a missing folder or a file cut short must give a failure and
 * leave no file.
 */
#include "writers/multi_icon_writer.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "writers/image_file_writer.h"
#include "writers/writer_fixtures.h"

namespace glyph {
namespace {

using wtest::Bytes;
using wtest::get16;
using wtest::get32;
using wtest::OwnedBitmap;
using wtest::OwnedIcon;
using wtest::readFile;

class MultiIconWriterTest : public wtest::WriterTest {
 protected:
  // The image block that the single-icon writer gives for the same icon and depth.
  Bytes singleImage(HICON icon, uint16_t bitCount) {
    const std::string path = dir.file("single.ico");
    EXPECT_TRUE(WriteIconFile(icon, bitCount, path));
    return wtest::imageOfEntry(readFile(path), 0);
  }
};

TEST_F(MultiIconWriterTest, EmptyListGivesSixByteFile) {
  const std::string path = dir.file("empty.ico");
  ASSERT_TRUE(WriteMultiIconFile(ImageItemList(), path));
  // A directory header alone, in 16-bit fields: reserved 0, type 1 for icons, count 0.
  EXPECT_EQ(readFile(path), (Bytes{0, 0, 1, 0, 0, 0}));
}

// Entries describe images stored back to back in list order, each as the single writer
// lays it out, each at its own depth.
TEST_F(MultiIconWriterTest, ImagesFollowOneAnotherAtTheOffsetsOfTheirEntries) {
  OwnedIcon a(wtest::patternIcon(32, 32, 4, 1));
  OwnedIcon b(wtest::patternIcon(32, 32, 8, 2));
  OwnedIcon c(wtest::patternIcon(32, 32, 32, 3));
  ImageItemList list;
  list.Append(wtest::IconItemOf(a.get(), 4));
  list.Append(wtest::IconItemOf(b.get(), 8));
  list.Append(wtest::IconItemOf(c.get(), 32));
  const std::string path = dir.file("three.ico");
  ASSERT_TRUE(WriteMultiIconFile(list, path));

  const Bytes file = readFile(path);
  EXPECT_EQ(get16(file, 0), 0);
  EXPECT_EQ(get16(file, 2), 1);
  EXPECT_EQ(get16(file, 4), 3);
  // A block is a 40-byte header, the palette, then colour and mask rows padded to 4 bytes: 40 + 64
  // + 512 + 128 = 744 at 4 bits, 40 + 1024 + 1024 + 128 = 2216 at 8, and 40 + 4096 + 128 = 4264 at
  // 32, which has no palette.
  const uint32_t sizes[] = {744, 2216, 4264};
  // The first image follows the directory at 6 + 3 * 16 = 54; each later offset adds the size
  // before it: 54 + 744 = 798, 798 + 2216 = 3014.
  const uint32_t offsets[] = {54, 798, 3014};
  const uint16_t depths[] = {4, 8, 32};
  const HICON icons[] = {a.get(), b.get(), c.get()};
  for (int i = 0; i < 3; ++i) {
    const size_t entry = 6 + 16 * static_cast<size_t>(i);
    EXPECT_EQ(file[entry], 32);
    EXPECT_EQ(file[entry + 1], 32);
    EXPECT_EQ(file[entry + 2], 0);
    EXPECT_EQ(get16(file, entry + 4), 1);
    EXPECT_EQ(get16(file, entry + 6), depths[i]);
    EXPECT_EQ(get32(file, entry + 8), sizes[i]);
    EXPECT_EQ(get32(file, entry + 12), offsets[i]);
    EXPECT_EQ(wtest::imageOfEntry(file, i), singleImage(icons[i], depths[i])) << "image " << i;
  }
  EXPECT_EQ(file.size(), 3014u + 4264);
  EXPECT_EQ(get32(file, 798 + 32), 256u) << "the 8-bit image carries 256 colours";
  EXPECT_EQ(get32(file, 3014 + 32), 0u) << "the 32-bit one none";
}

TEST_F(MultiIconWriterTest, BitmapsAreSkippedAndCountNowhere) {
  OwnedIcon a(wtest::patternIcon(16, 16, 8, 1));
  OwnedBitmap bitmap(wtest::makeBitmap(16, 16, 8, 1));
  OwnedIcon b(wtest::patternIcon(16, 16, 32, 2));
  ImageItemList list;
  list.Append(wtest::IconItemOf(a.get(), 8));
  list.Append(wtest::BitmapItemOf(bitmap.get(), 8));
  list.Append(wtest::IconItemOf(b.get(), 32));
  const std::string path = dir.file("two.ico");
  ASSERT_TRUE(WriteMultiIconFile(list, path));

  const Bytes file = readFile(path);
  EXPECT_EQ(get16(file, 4), 2);
  // With the bitmap skipped, the directory ends at 6 + 2 * 16 = 38. This 8-bit block takes 1384
  // bytes, the 32-bit one 40 + 1024 + 64 = 1128.
  const uint32_t first = 40 + 1024 + 256 + 64;
  EXPECT_EQ(get32(file, 6 + 12), 38u);
  EXPECT_EQ(get32(file, 22 + 12), 38u + first);
  EXPECT_EQ(get16(file, 22 + 6), 32);
  EXPECT_EQ(file.size(), 38u + first + 1128);
}

TEST_F(MultiIconWriterTest, SameIconTwiceIsWrittenTwice) {
  OwnedIcon icon(wtest::patternIcon(24, 24, 24, 4));
  ImageItemList list;
  list.Append(wtest::IconItemOf(icon.get(), 24));
  list.Append(wtest::IconItemOf(icon.get(), 24));
  const std::string path = dir.file("twice.ico");
  ASSERT_TRUE(WriteMultiIconFile(list, path));
  const Bytes file = readFile(path);
  EXPECT_EQ(get16(file, 4), 2);
  EXPECT_EQ(wtest::imageOfEntry(file, 0), wtest::imageOfEntry(file, 1));
  // Two missing images would compare equal too, so the block must also hold something.
  EXPECT_FALSE(wtest::imageOfEntry(file, 0).empty());
}

TEST_F(MultiIconWriterTest, LargeAndMonochromeIconsKeepTheirForm) {
  OwnedIcon big(wtest::patternIcon(256, 256, 32, 5));
  OwnedIcon mono(wtest::monochromeIcon(16, 16, 6));
  ImageItemList list;
  list.Append(wtest::IconItemOf(big.get(), 32));
  list.Append(wtest::IconItemOf(mono.get(), 1));
  const std::string path = dir.file("mixed.ico");
  ASSERT_TRUE(WriteMultiIconFile(list, path));
  const Bytes file = readFile(path);
  // Directory sizes are single bytes, so 256 is written as 0. The image header has the full width,
  // and a height doubled to 512 for colour and mask rows.
  EXPECT_EQ(file[6], 0);
  EXPECT_EQ(file[7], 0);
  const Bytes image = wtest::imageOfEntry(file, 0);
  ASSERT_GE(image.size(), 40u);
  EXPECT_EQ(get32(image, 4), 256u);
  EXPECT_EQ(get32(image, 8), 512u);
  EXPECT_EQ(file[22], 16);
  EXPECT_EQ(get16(file, 22 + 6), 1);
  EXPECT_EQ(wtest::imageOfEntry(file, 1), singleImage(mono.get(), 1));
}

// An icon whose pixels cannot be read fails the write before the file exists, rather than
// leaving a directory that promises images the file lacks.
TEST_F(MultiIconWriterTest, UnreadableIconOrPathLeavesNoFile) {
  OwnedIcon icon(wtest::patternIcon(16, 16, 8, 1));
  ImageItemList list;
  list.Append(wtest::IconItemOf(icon.get(), 8));
  // The null handle comes second, so the failure arises after an icon that can be read.
  list.Append(wtest::IconItemOf(0, 8));
  EXPECT_FALSE(WriteMultiIconFile(list, dir.file("broken.ico")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("broken.ico")));

  ImageItemList good;
  good.Append(wtest::IconItemOf(icon.get(), 8));
  EXPECT_FALSE(WriteMultiIconFile(good, dir.file("missing/x.ico")));
  // Even a list without images needs its file created, so a missing folder is a failure here too.
  EXPECT_FALSE(WriteMultiIconFile(ImageItemList(), dir.file("missing/x.ico")));
}

TEST_F(MultiIconWriterTest, ReplacesAnExistingFileWhole) {
  const std::string path = dir.write("old.ico", Bytes(50000, 1));
  OwnedIcon icon(wtest::patternIcon(16, 16, 4, 1));
  ImageItemList list;
  list.Append(wtest::IconItemOf(icon.get(), 4));
  ASSERT_TRUE(WriteMultiIconFile(list, path));
  // 318 bytes: the 22-byte directory, the header, 16 palette colours, 16 rows of 8 bytes and 16
  // mask rows of 4. A leftover tail of the old file would keep it at 50000.
  EXPECT_EQ(readFile(path).size(), 22u + 40 + 64 + 128 + 64);
}

TEST_F(MultiIconWriterTest, IncompleteWriteIsAFailureAndLeavesNoFile) {
  OwnedIcon icon(wtest::patternIcon(32, 32, 32, 1));
  ImageItemList list;
  list.Append(wtest::IconItemOf(icon.get(), 32));
  list.Append(wtest::IconItemOf(icon.get(), 32));
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // Going over the limit raises SIGXFSZ, which ends the process by default; when it is ignored,
  // the write fails with an error instead.
  const sighandler_t previous = ::signal(SIGXFSZ, SIG_IGN);
  rlimit lowered = saved;
  // Directory and first image end at 38 + 4264 = 4302; the second image would end at 8566.
  lowered.rlim_cur = 5000;  // the directory and the first image fit, the second does not
  ::setrlimit(RLIMIT_FSIZE, &lowered);
  // The result is checked after the limit and the handler are restored, as both apply to the whole
  // process.
  const bool written = WriteMultiIconFile(list, dir.file("cut.ico")).ok;
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_FALSE(std::filesystem::exists(dir.file("cut.ico")));
}

}  // namespace
}  // namespace glyph
