/*
 * Checks how a bitmap file on disk becomes an ImageItem, and what happens when it cannot. The
 * tests start from a small valid file, alter single header fields or cut it short, write it into
 * the fixture's directory and read it back. Three outcomes are kept apart: a filled item whose
 * handle the caller must delete, a false return for a bad header, and a thrown FileOpenError for a
 * file that cannot be opened.
 */
#include "sources/bitmap_file_reader.h"

#include <gtest/gtest.h>

#include "win32/files/file_error.h"
#include "writers/writer_fixtures.h"

namespace glyph {
namespace {

using wtest::Bytes;
using wtest::put16;
using wtest::put32;

class BitmapFileReaderTest : public wtest::WriterTest {
 protected:
  bool read(const Bytes& file, ImageItem& item) { return ReadBitmapFile(dir.write("file.bmp", file), item); }
};

// Overwrites count bytes from offset, lowest byte first, as BMP headers store numbers: 0x4D43 with
// count 2 writes 43 4D, "CM" in place of "BM". The argument is a copy, so the caller's file stays
// intact, and at() throws if an offset lies outside it.
Bytes withField(Bytes bytes, size_t offset, uint32_t value, int count) {
  for (int i = 0; i < count; ++i)
    bytes.at(offset + static_cast<size_t>(i)) = static_cast<uint8_t>(value >> (8 * i));
  return bytes;
}

Bytes goodFile() { return wtest::bmpFile(wtest::patternIcon(5, 3, 8, 1, true)); }

TEST_F(BitmapFileReaderTest, ReadsTheHeaderIntoTheItemAndLoadsThePicture) {
  const std::string path = dir.write("a.bmp", goodFile());
  ImageItem item;
  ASSERT_TRUE(ReadBitmapFile(path, item));
  EXPECT_EQ(item.kind, ImageKind::Bitmap);
  EXPECT_EQ(item.width, 5);
  EXPECT_EQ(item.height, 3);
  EXPECT_EQ(item.planes, 1);
  EXPECT_EQ(item.bitCount, 8);
  EXPECT_EQ(item.groupIndex, -1);
  EXPECT_EQ(item.SourcePath(), path);
  const Dib* bitmap = FindBitmap(item.handle);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->width, 5);
  DeleteObject(item.handle);
}

TEST_F(BitmapFileReaderTest, RefusalsLeaveTheItemUntouched) {
  const Bytes good = goodFile();
  auto changed = [&](size_t offset, uint32_t value, int bytes) {
    return withField(good, offset, value, bytes);
  };
  const uint32_t fileSize = static_cast<uint32_t>(good.size());
  // Each case has one fault. The sixth shrinks the size stated at offset 2 to 10 instead of
  // raising the pixel offset, and the eighth keeps 39 of the info header's 40 bytes.
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"no BM", changed(0, 0x4D43, 2)},
      {"first reserved field", changed(6, 1, 2)},
      {"second reserved field", changed(8, 1, 2)},
      {"pixel offset 0", changed(10, 0, 4)},
      {"pixel offset equal to the file size", changed(10, fileSize, 4)},
      {"pixel offset above the file size", changed(2, 10, 4)},
      {"13 bytes", Bytes(good.begin(), good.begin() + 13)},
      {"info header cut short", Bytes(good.begin(), good.begin() + 14 + 39)},
      {"header size below any layout", changed(14, 8, 4)},
  };
  for (const auto& [name, file] : cases) {
    ImageItem item;
    // Marker values: a reader that filled in fields before it had finished checking the header
    // would overwrite them.
    item.width = 77;
    item.groupIndex = 9;
    EXPECT_FALSE(read(file, item)) << name;
    EXPECT_EQ(item.width, 77) << name;
    EXPECT_EQ(item.groupIndex, 9) << name;
    EXPECT_EQ(item.handle, 0u) << name;
  }
}

TEST_F(BitmapFileReaderTest, BitCountZeroComesFromColoursUsed) {
  Bytes file = goodFile();
  // The info header starts after the 14-byte file header, so its field at 14 lies at 28 and the
  // one at 12 lies at 26.
  file[28] = 0;  // biBitCount
  file[29] = 0;
  file[26] = 0;  // biPlanes
  ImageItem item;
  read(file, item);  // the picture itself is broken now; only the fields matter here
  EXPECT_EQ(item.bitCount, 8);
  EXPECT_EQ(item.planes, 1);
  if (item.handle != 0) DeleteObject(item.handle);
}

// The OS/2 header holds 16-bit sizes, and a negative height means top-down rows: read as
// a 40-byte header either would give a nonsense size.
TEST_F(BitmapFileReaderTest, SizesComeFromTheHeadersOwnLayout) {
  GLYPHCRATE_NEEDS_CORPUS();
  const struct {
    const char* file;
    uint16_t width;
    uint16_t height;
  } cases[] = {{"pal8os2.bmp", 127, 64}, {"pal8topdown.bmp", 127, 64}, {"pal8v5.bmp", 127, 64}};
  for (const auto& c : cases) {
    ImageItem item;
    ASSERT_TRUE(ReadBitmapFile((wtest::sharedCorpus() / "bmpsuite/g" / c.file).string(), item)) << c.file;
    EXPECT_EQ(item.width, c.width) << c.file;
    EXPECT_EQ(item.height, c.height) << c.file;
    EXPECT_EQ(item.planes, 1) << c.file;
    EXPECT_EQ(item.bitCount, 8) << c.file;
    DeleteObject(item.handle);
  }

  // A tiny OS/2 bitmap, shorter than a 40-byte header would need.
  Bytes tiny;
  put16(tiny, 0x4D42);
  // 14 file header, 12 core header, two 3-byte palette entries and one 4-byte row make 36 bytes; a
  // 40-byte header alone would need 54.
  put32(tiny, 14 + 12 + 6 + 4);
  put32(tiny, 0);
  put32(tiny, 14 + 12 + 6);
  put32(tiny, 12);
  put16(tiny, 1);
  put16(tiny, 1);
  put16(tiny, 1);
  put16(tiny, 1);
  // Black and white palette entries, then the row: the top bit of 0x80 is the single pixel, the
  // other three bytes pad to 32 bits.
  tiny.insert(tiny.end(), {0, 0, 0, 255, 255, 255, 0x80, 0, 0, 0});
  ImageItem item;
  ASSERT_TRUE(read(tiny, item));
  EXPECT_EQ(item.width, 1);
  EXPECT_EQ(item.height, 1);
  EXPECT_EQ(item.bitCount, 1);
  DeleteObject(item.handle);
}

TEST_F(BitmapFileReaderTest, FileThatCannotBeOpenedRaisesTheErrorWithItsPath) {
  ImageItem item;
  const std::string missing = dir.file("none.bmp");
  try {
    ReadBitmapFile(missing, item);
    // Reached only if nothing was thrown; a plain false return would also be wrong here.
    ADD_FAILURE() << "no error";
  } catch (const FileOpenError& error) {
    EXPECT_EQ(error.path(), missing);
    EXPECT_NE(std::string(error.what()).find(missing), std::string::npos);
  }
}

}  // namespace
}  // namespace glyph
