/*
 * Writes icons, cursors and bitmaps from known pictures to disk and checks the resulting files
 * byte by byte. The usual path is a picture from wtest, an owning handle around it, one of the
 * writers, then readFile with get16, get32 and slice to compare fields and blocks at fixed
 * offsets. The parameterized suites cover the layout at each listed depth; the single tests cover
 * size limits, depth conversion, monochrome icons and replacing files. The last tests cover
 * failures, where the writer must return false, leave no new file and keep an existing one intact.
 */
#include "writers/image_file_writer.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "writers/conversions.h"
#include "writers/writer_fixtures.h"

namespace glyph {
namespace {

using wtest::Bytes;
using wtest::get16;
using wtest::get32;
using wtest::IconPicture;
using wtest::OwnedBitmap;
using wtest::OwnedIcon;
using wtest::readFile;

class ImageFileWriterTest : public wtest::WriterTest {};

// Palette entries as a file stores them.
Bytes paletteBytes(const std::vector<RgbQuad>& palette) {
  // The order is blue, green, red, then 0, whatever the entry's reserved byte holds, so this is
  // the expected form even for a source with a non-zero fourth byte.
  Bytes out;
  for (const RgbQuad& c : palette) out.insert(out.end(), {c.blue, c.green, c.red, 0});
  return out;
}

// Returns size bytes from offset, or nothing when the range leaves the file, so a short file shows
// up as a mismatch and not as a read out of bounds. A size of 0 also gives an empty result, which
// suits depths without a palette.
Bytes slice(const Bytes& bytes, size_t offset, size_t size) {
  // Comparing with the bytes left after offset avoids the overflow that offset + size could have.
  if (offset > bytes.size() || size > bytes.size() - offset) return {};
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
               bytes.begin() + static_cast<std::ptrdiff_t>(offset + size));
}

// One square icon and the size its image must have after the directory. For 32 pixels at 4 bits
// that is 40 + 64 for 16 palette entries + 16 * 32 colour bytes + 4 * 32 mask bytes = 744.
struct IconCase {
  int32_t side;
  uint16_t bitCount;
  uint32_t imageBytes;  // 40 + 4n + colour rows + mask rows
};

// The fixture already derives from a test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class IconLayoutTest : public ImageFileWriterTest, public testing::WithParamInterface<IconCase> {};

// Written at its own depth, an icon keeps every palette entry, pixel and mask bit, laid out
// as one image at offset 22 behind a directory that describes it.
TEST_P(IconLayoutTest, OneImageAtItsOwnDepthKeepsEveryByte) {
  const IconCase c = GetParam();
  const IconPicture picture = wtest::patternIcon(c.side, c.side, c.bitCount, 5);
  OwnedIcon icon(picture);
  ASSERT_NE(icon.get(), 0u);
  const std::string path = dir.file("one.ico");
  ASSERT_TRUE(WriteIconFile(icon.get(), c.bitCount, path));

  const Bytes file = readFile(path);
  // The 22 bytes are a 6-byte file header and one 16-byte directory entry.
  ASSERT_EQ(file.size(), 22u + c.imageBytes);
  EXPECT_EQ(get16(file, 0), 0);
  EXPECT_EQ(get16(file, 2), 1);
  EXPECT_EQ(get16(file, 4), 1);
  EXPECT_EQ(file[6], static_cast<uint8_t>(c.side));
  EXPECT_EQ(file[7], static_cast<uint8_t>(c.side));
  EXPECT_EQ(file[8], 0) << "no colour count, whatever the depth";
  EXPECT_EQ(file[9], 0);
  EXPECT_EQ(get16(file, 10), 1);
  EXPECT_EQ(get16(file, 12), c.bitCount);
  EXPECT_EQ(get32(file, 14), c.imageBytes);
  EXPECT_EQ(get32(file, 18), 22u);

  EXPECT_EQ(get32(file, 22), 40u);
  EXPECT_EQ(get32(file, 26), static_cast<uint32_t>(c.side));
  EXPECT_EQ(get32(file, 30), 2u * static_cast<uint32_t>(c.side)) << "colour rows plus mask rows";
  EXPECT_EQ(get16(file, 34), 1);
  EXPECT_EQ(get16(file, 36), c.bitCount);
  EXPECT_EQ(get32(file, 38), 0u) << "BI_RGB";
  EXPECT_EQ(get32(file, 54), picture.palette.size()) << "biClrUsed";

  // The palette follows the 22 directory bytes and the 40-byte header. Colour rows and mask rows
  // come after it without gaps, so each offset is the previous one plus that block's size.
  const size_t paletteAt = 62;
  const size_t colourAt = paletteAt + 4 * picture.palette.size();
  const size_t maskAt = colourAt + picture.colour.size();
  EXPECT_EQ(slice(file, paletteAt, 4 * picture.palette.size()), paletteBytes(picture.palette));
  EXPECT_EQ(slice(file, colourAt, picture.colour.size()), picture.colour);
  EXPECT_EQ(slice(file, maskAt, picture.mask.size()), picture.mask);
  // The mask must end the file, with no trailing bytes.
  EXPECT_EQ(maskAt + picture.mask.size(), file.size());
}

// Rows are padded to 4 bytes. The 20-pixel case needs this for its mask: 20 bits take 3 bytes,
// stored as 4, while its colour rows of 40 bytes need no padding.
INSTANTIATE_TEST_SUITE_P(IconDepths, IconLayoutTest,
                         testing::Values(IconCase{32, 4, 744}, IconCase{48, 8, 3752}, IconCase{16, 32, 1128},
                                         IconCase{32, 1, 304}, IconCase{16, 24, 872},
                                         IconCase{20, 16, 40 + 40 * 20 + 4 * 20}),
                         [](const testing::TestParamInfo<IconCase>& param) {
                           // Test names must be unique within the suite, so two cases may not
                           // share both side and depth.
                           return std::to_string(param.param.side) + "px" +
                                  std::to_string(param.param.bitCount) + "bit";
                         });

// The entry has one byte per side, where 256 does not fit and is stored as 0. The image header has
// 32-bit fields and keeps the real 256, with 512 for colour and mask rows together.
TEST_F(ImageFileWriterTest, Icon256IsStoredAsZeroWithHeader256By512) {
  OwnedIcon icon(wtest::patternIcon(256, 256, 32, 2));
  const std::string path = dir.file("big.ico");
  ASSERT_TRUE(WriteIconFile(icon.get(), 32, path));
  const Bytes file = readFile(path);
  EXPECT_EQ(file[6], 0);
  EXPECT_EQ(file[7], 0);
  EXPECT_EQ(get32(file, 26), 256u);
  EXPECT_EQ(get32(file, 30), 512u);
  // Each mask row takes 256 / 8 = 32 bytes, already a multiple of 4.
  EXPECT_EQ(get32(file, 14), 40u + 256 * 256 * 4 + 32 * 256);
}

// The platform's fetch converts to the depth asked for; the layout follows that depth.
TEST_F(ImageFileWriterTest, IconAtAnotherDepthTakesThatDepthsLayout) {
  const IconPicture picture = wtest::patternIcon(16, 16, 4, 3);
  OwnedIcon icon(picture);
  const std::string path = dir.file("deeper.ico");
  ASSERT_TRUE(WriteIconFile(icon.get(), 24, path));
  const Bytes file = readFile(path);
  // At 24 bits there is no palette, so pixels start at 62. A row is 16 * 3 = 48 bytes without
  // padding, and a mask row is 2 bytes padded to 4.
  ASSERT_EQ(file.size(), 22u + 40 + 48 * 16 + 4 * 16);
  EXPECT_EQ(get16(file, 12), 24);
  // Pixel (0, 0) (bottom-left): its palette colour, as blue, green, red.
  const uint8_t index = picture.colour[0] >> 4;
  // The index comes from the high four bits because a 4-bit row keeps the left pixel of each pair
  // there.
  const RgbQuad colour = picture.palette[index];
  EXPECT_EQ(file[62], colour.blue);
  EXPECT_EQ(file[63], colour.green);
  EXPECT_EQ(file[64], colour.red);
  EXPECT_EQ(slice(file, 62 + 48 * 16, 64), picture.mask);
}

// A depth that no picture can have (a hostile file may record one) falls back to the
// picture's own, instead of a file that says 3 bits per pixel.
TEST_F(ImageFileWriterTest, ImpossibleDepthFallsBackToThePicturesOwn) {
  const IconPicture picture = wtest::patternIcon(16, 16, 8, 4);
  OwnedIcon icon(picture);
  // The same path is written each time, so every round also replaces the previous file.
  for (const uint16_t depth : {uint16_t{0}, uint16_t{3}, uint16_t{7}, uint16_t{64}, uint16_t{65535}}) {
    const std::string path = dir.file("odd.ico");
    ASSERT_TRUE(WriteIconFile(icon.get(), depth, path)) << depth;
    const Bytes file = readFile(path);
    EXPECT_EQ(get16(file, 12), 8) << depth;
    // The 8-bit layout: 256 palette entries of 4 bytes, 16 rows of 16 pixels and 16 mask rows of 4
    // bytes.
    EXPECT_EQ(file.size(), 22u + 40 + 1024 + 256 + 64) << depth;
  }
}

// A monochrome icon has no colour bitmap: its mask holds both halves. It is written as a
// 1-bit icon: the XOR half as colour rows with palette black, white, the AND half as mask.
TEST_F(ImageFileWriterTest, MonochromeIconBecomesAOneBitIconFromItsMaskHalves) {
  const IconPicture picture = wtest::monochromeIcon(32, 32, 8);
  OwnedIcon icon(picture);
  ASSERT_FALSE(FindIcon(icon.get())->color.has_value()) << "the fixture must be monochrome";
  // The recorded depth must not matter here: asked for 4 bits, the writer still stores 1.
  for (const uint16_t recorded : {uint16_t{1}, uint16_t{4}}) {
    const std::string path = dir.file("mono.ico");
    ASSERT_TRUE(WriteIconFile(icon.get(), recorded, path));
    const Bytes file = readFile(path);
    // The image takes 40 + 8 for two palette entries + 128 colour bytes + 128 mask bytes = 304.
    // That puts the XOR rows at 62 + 8 = 70 and the AND rows at 70 + 128 = 198.
    ASSERT_EQ(file.size(), 22u + 304);
    EXPECT_EQ(file[6], 32);
    EXPECT_EQ(file[7], 32);
    EXPECT_EQ(get16(file, 12), 1);
    EXPECT_EQ(get32(file, 26), 32u);
    EXPECT_EQ(get32(file, 30), 64u);
    EXPECT_EQ(get16(file, 36), 1);
    EXPECT_EQ(get32(file, 54), 2u);
    EXPECT_EQ(slice(file, 62, 8), (Bytes{0, 0, 0, 0, 255, 255, 255, 0}));
    EXPECT_EQ(slice(file, 70, 128), picture.colour) << "XOR rows";
    EXPECT_EQ(slice(file, 198, 128), picture.mask) << "AND rows";
  }
}

// A bitmap's size and depth with the layout expected of it. offBits is 54 plus 4 bytes per palette
// entry, and rowBytes is the row rounded up to 4 bytes. For 9 pixels at 4 bits that is 54 + 64 =
// 118, and 36 bits take 5 bytes, stored as 8.
struct BitmapCase {
  int32_t width;
  int32_t height;
  uint16_t bitCount;
  uint32_t offBits;
  uint32_t rowBytes;
};

class BitmapLayoutTest : public ImageFileWriterTest, public testing::WithParamInterface<BitmapCase> {};

TEST_P(BitmapLayoutTest, HeaderPaletteAndPaddedRowsAtTheirOffsets) {
  const BitmapCase c = GetParam();
  // Built with the same size, depth and pattern number as the bitmap below, so its palette and
  // colour rows serve as the expected bytes. Change both calls together.
  const IconPicture source = wtest::patternIcon(c.width, c.height, c.bitCount, 11, true);
  OwnedBitmap bitmap(wtest::makeBitmap(c.width, c.height, c.bitCount, 11));
  const std::string path = dir.file("one.bmp");
  ASSERT_TRUE(WriteBitmapFile(wtest::BitmapItemOf(bitmap.get(), c.bitCount), path));

  const Bytes file = readFile(path);
  const uint32_t colourSize = c.rowBytes * static_cast<uint32_t>(c.height);
  ASSERT_EQ(file.size(), c.offBits + colourSize);
  EXPECT_EQ(get16(file, 0), 0x4D42);
  // The file header records the size of the whole file, not of the pixels alone.
  EXPECT_EQ(get32(file, 2), c.offBits + colourSize);
  EXPECT_EQ(get32(file, 6), 0u);
  EXPECT_EQ(get32(file, 10), c.offBits);
  EXPECT_EQ(get32(file, 14), 40u);
  EXPECT_EQ(get32(file, 18), static_cast<uint32_t>(c.width));
  EXPECT_EQ(get32(file, 22), static_cast<uint32_t>(c.height)) << "positive: bottom-up";
  EXPECT_EQ(get16(file, 26), 1);
  EXPECT_EQ(get16(file, 28), c.bitCount);
  EXPECT_EQ(get32(file, 30), 0u);
  EXPECT_EQ(get32(file, 46), source.palette.size());
  EXPECT_EQ(slice(file, 54, 4 * source.palette.size()), paletteBytes(source.palette));
  EXPECT_EQ(slice(file, c.offBits, colourSize), source.colour);
}

// The widths are mostly chosen so that rows need padding: 3 pixels at 24 bits take 9 bytes, stored
// as 12, and 33 pixels at 1 bit take 5, stored as 8.
INSTANTIATE_TEST_SUITE_P(BitmapDepths, BitmapLayoutTest,
                         testing::Values(BitmapCase{3, 2, 24, 54, 12}, BitmapCase{5, 3, 32, 54, 20},
                                         BitmapCase{7, 4, 8, 1078, 8}, BitmapCase{9, 2, 4, 118, 8},
                                         BitmapCase{33, 2, 1, 62, 8}, BitmapCase{3, 3, 16, 54, 8}),
                         [](const testing::TestParamInfo<BitmapCase>& param) {
                           // The height is not part of the name, so two cases with equal width and
                           // depth would clash.
                           return std::to_string(param.param.width) + "px" +
                                  std::to_string(param.param.bitCount) + "bit";
                         });

// A source whose palette entries carry something in their fourth byte: every writer stores
// 0 there, and the colours themselves unchanged.
TEST_F(ImageFileWriterTest, PaletteEntriesAreWrittenWithZeroInTheirFourthByte) {
  IconPicture picture = wtest::patternIcon(8, 8, 4, 6);
  for (RgbQuad& entry : picture.palette) entry.reserved = 0xA5;
  OwnedIcon icon(picture);
  ASSERT_NE(icon.get(), 0u);
  const std::string iconPath = dir.file("reserved.ico");
  ASSERT_TRUE(WriteIconFile(icon.get(), 4, iconPath));
  EXPECT_EQ(slice(readFile(iconPath), 62, 4 * picture.palette.size()), paletteBytes(picture.palette));
  // The icon's colour image as a bitmap keeps the source's palette bytes until written.
  ImageItem item = wtest::IconItemOf(icon.get(), 4, 8, 8);
  // The conversion changes item in place, so its handle may be taken as a bitmap only after this
  // call succeeds.
  ASSERT_TRUE(IconToBitmap(item));
  OwnedBitmap colour(item.handle);
  const std::string bitmapPath = dir.file("reserved.bmp");
  ASSERT_TRUE(WriteBitmapFile(item, bitmapPath));
  EXPECT_EQ(slice(readFile(bitmapPath), 54, 4 * picture.palette.size()), paletteBytes(picture.palette));
}

TEST_F(ImageFileWriterTest, AnExistingFileIsReplacedWhole) {
  // The old file is far longer than the new one, so any bytes left from it would show in the size:
  // 54 + 4 rows of 12 bytes is 102.
  const std::string path = dir.write("old.bmp", Bytes(100000, 0xAB));
  OwnedBitmap bitmap(wtest::makeBitmap(4, 4, 24, 1));
  ASSERT_TRUE(WriteBitmapFile(wtest::BitmapItemOf(bitmap.get(), 24), path));
  EXPECT_EQ(readFile(path).size(), 54u + 48);

  OwnedIcon icon(wtest::patternIcon(16, 16, 4, 1));
  // An icon goes to a path ending in .bmp: the item's kind decides the format, not the file name.
  ASSERT_TRUE(WriteImageFile(wtest::IconItemOf(icon.get(), 4), path));
  EXPECT_EQ(readFile(path).size(), 22u + 40 + 64 + 128 + 64);
}

TEST_F(ImageFileWriterTest, WriteImageFileGoesByKind) {
  OwnedIcon icon(wtest::patternIcon(16, 16, 8, 1));
  OwnedBitmap bitmap(wtest::makeBitmap(4, 4, 8, 1));
  ASSERT_TRUE(WriteImageFile(wtest::IconItemOf(icon.get(), 8), dir.file("a")));
  EXPECT_EQ(get16(readFile(dir.file("a")), 2), 1) << "an icon file";
  ASSERT_TRUE(WriteImageFile(wtest::BitmapItemOf(bitmap.get(), 8), dir.file("b")));
  EXPECT_EQ(get16(readFile(dir.file("b")), 0), 0x4D42) << "a bitmap file";

  // The cursor item borrows the icon's handle; only its kind and hotspot differ from an icon item.
  ImageItem cursor = wtest::IconItemOf(icon.get(), 8);
  cursor.kind = ImageKind::Cursor;
  cursor.hotspotX = 5;
  // 300 does not fit in one byte, so this also checks that the hotspot is stored as 16 bits.
  cursor.hotspotY = 300;
  ASSERT_TRUE(WriteImageFile(cursor, dir.file("c")));
  const std::vector<uint8_t> cur = readFile(dir.file("c"));
  EXPECT_EQ(get16(cur, 2), 2) << "a cursor file";
  EXPECT_EQ(get16(cur, 6 + 4), 5) << "the hotspot where an icon's planes stand";
  EXPECT_EQ(get16(cur, 6 + 6), 300) << "and where its depth stands";

  ImageItem unknown = cursor;
  // A value outside the known kinds must be refused before any file is created.
  unknown.kind = static_cast<ImageKind>(9);
  EXPECT_FALSE(WriteImageFile(unknown, dir.file("d")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("d")));
}

// Nothing that can be read gives no file at all, and an existing file keeps its contents.
TEST_F(ImageFileWriterTest, UnreadableHandleLeavesNoFileAndTouchesNone) {
  // The temporary owner is gone at the end of this statement, so only the number of a released
  // handle remains. The next line does the same for a bitmap.
  const HICON dead = OwnedIcon(wtest::patternIcon(16, 16, 8, 1)).get();
  const HBITMAP deadBitmap = OwnedBitmap(wtest::makeBitmap(4, 4, 8, 1)).get();
  OwnedIcon icon(wtest::patternIcon(16, 16, 8, 1));
  const std::string kept = dir.write("kept.ico", Bytes(10, 7));
  for (const HANDLE32 handle : {HANDLE32{0}, dead, deadBitmap}) {
    EXPECT_FALSE(WriteIconFile(handle, 8, dir.file("x.ico")));
    EXPECT_FALSE(WriteBitmapFile(wtest::BitmapItemOf(handle, 8), dir.file("x.bmp")));
    // The picture must be fetched before the target is opened for replacing, or this file would
    // already be empty when the fetch fails.
    EXPECT_FALSE(WriteIconFile(handle, 8, kept));
  }
  // A handle of the other kind is refused too.
  EXPECT_FALSE(WriteBitmapFile(wtest::BitmapItemOf(icon.get(), 8), dir.file("x.bmp")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("x.ico")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("x.bmp")));
  EXPECT_EQ(readFile(kept), Bytes(10, 7));
}

TEST_F(ImageFileWriterTest, PathThatCannotBeCreatedGivesFalse) {
  OwnedIcon icon(wtest::patternIcon(16, 16, 8, 1));
  OwnedBitmap bitmap(wtest::makeBitmap(4, 4, 8, 1));
  // A missing parent folder, a path that is itself a folder, and an empty path.
  for (const std::string& path : {dir.file("missing/one.ico"), dir.path().string(), std::string()}) {
    EXPECT_FALSE(WriteIconFile(icon.get(), 8, path)) << path;
    EXPECT_FALSE(WriteBitmapFile(wtest::BitmapItemOf(bitmap.get(), 8), path)) << path;
  }
  // Cleaning up after a failed write must not remove the folder whose path was given as the
  // target.
  EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
}

// Files may grow to no more than limit bytes while it lives; writes beyond fail.
class FileSizeLimit {
 public:
  // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may raise
  // the soft one again without privileges. The limit holds for the whole process, so keep the
  // object's scope short.
  explicit FileSizeLimit(rlim_t limit) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error the
    // writer can report, so this has to come before the limit is lowered.
    previous_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  // The limit is put back first, so the signal is still ignored for as long as the lowered limit
  // applies.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  sighandler_t previous_ = nullptr;
};

// A write that does not complete (a full disk) is a failure, and no broken file is left.
TEST_F(ImageFileWriterTest, IncompleteWriteIsAFailureAndLeavesNoFile) {
  OwnedIcon icon(wtest::patternIcon(32, 32, 8, 1));
  OwnedBitmap bitmap(wtest::makeBitmap(32, 32, 8, 1));
  {
    // The 8-bit icon needs 22 + 40 + 1024 + 1024 + 128 = 2238 bytes and the bitmap 54 + 1024 +
    // 1024 = 2102, so both pass the limit partway through.
    FileSizeLimit limit(1000);
    EXPECT_FALSE(WriteIconFile(icon.get(), 8, dir.file("cut.ico")));
    EXPECT_FALSE(WriteBitmapFile(wtest::BitmapItemOf(bitmap.get(), 8), dir.file("cut.bmp")));
    // The same icon at 1 bit succeeds under the same limit, which shows that the failures above
    // come from size alone.
    EXPECT_TRUE(WriteIconFile(icon.get(), 1, dir.file("small.ico"))) << "304 + 22 bytes fit";
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("cut.ico")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("cut.bmp")));
  EXPECT_EQ(std::filesystem::file_size(dir.file("small.ico")), 326u);
}

}  // namespace
}  // namespace glyph
