#include "sources/png_file_reader.h"

#include <gtest/gtest.h>

#include "document/doc_test_base.h"
#include "document/file_kind.h"
#include "support/png_encoder.h"
#include "support/temp_dir.h"
#include "win32/images/image_handles.h"

namespace glyph::test {
namespace {

// 5 x 3 pixels with every kind of alpha: clear, half, opaque; rows top-down, RGBA.
std::vector<uint8_t> SampleRgba() {
  std::vector<uint8_t> rgba;
  for (uint32_t y = 0; y < 3; ++y) {
    for (uint32_t x = 0; x < 5; ++x) {
      const uint8_t alpha = x == 0 ? 0 : (x == 1 ? 128 : 255);
      rgba.insert(rgba.end(), {static_cast<uint8_t>(40 * x), static_cast<uint8_t>(70 * y), 0x33, alpha});
    }
  }
  return rgba;
}

TEST(PngFileReader, APngBecomesA32BitBitmapThatKeepsItsAlpha) {
  TempDir dir;
  const std::vector<uint8_t> rgba = SampleRgba();
  const std::string path = dir.write("a.png", encodeRgbaPng(5, 3, rgba));
  ImageItem item;
  ASSERT_TRUE(ReadPngFile(path, item));
  EXPECT_EQ(item.kind, ImageKind::Bitmap);
  EXPECT_EQ(item.width, 5);
  EXPECT_EQ(item.height, 3);
  EXPECT_EQ(item.planes, 1);
  EXPECT_EQ(item.bitCount, 32);
  EXPECT_EQ(item.groupIndex, -1);
  EXPECT_EQ(item.SourcePath(), path);
  const Dib* bitmap = FindBitmap(item.handle);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_EQ(bitmap->bitCount, 32);
  EXPECT_TRUE(bitmap->hasAlpha);
  // Rows bottom-up, blue green red alpha; colours as stored (straight alpha).
  for (uint32_t y = 0; y < 3; ++y) {
    for (uint32_t x = 0; x < 5; ++x) {
      const uint8_t* p = bitmap->bits.data() + (2 - y) * bitmap->stride() + x * 4;
      const uint8_t* want = rgba.data() + (y * 5 + x) * 4;
      EXPECT_EQ(p[3], want[3]) << x << "," << y;
      if (want[3] == 255) {
        EXPECT_EQ(p[2], want[0]);
        EXPECT_EQ(p[1], want[1]);
        EXPECT_EQ(p[0], want[2]);
      }
    }
  }
  EXPECT_TRUE(DeleteObject(item.handle));
}

// Whatever the bytes under a .png name, the reader says why it made nothing, leaks nothing
// and leaves the item without a handle.
TEST(PngFileReader, RefusesWhatIsNoSoundPng) {
  TempDir dir;
  const std::vector<uint8_t> good = encodeRgbaPng(5, 3, SampleRgba());
  std::vector<uint8_t> huge = encodeRgbaPng(1, 1, {1, 2, 3, 4});
  huge[16] = 0x7F;  // IHDR width: far past the side limit
  std::vector<uint8_t> notAPng = {'B', 'M', 0, 0, 0, 0};
  const std::vector<std::vector<uint8_t>> files = {
      {},
      notAPng,
      std::vector<uint8_t>(good.begin(), good.begin() + 8),
      std::vector<uint8_t>(good.begin(), good.begin() + static_cast<ptrdiff_t>(good.size() / 2)),
      huge};
  const size_t live = LiveObjectCount();
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(i);
    ImageItem item;
    std::string why;
    LoadBudget budget;
    EXPECT_FALSE(ReadPngFile(dir.write("bad.png", files[i]), item, &why, &budget));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(item.handle, 0u);
    EXPECT_EQ(LiveObjectCount(), live);
  }
}

// The document opens .png and .PNG, and a PNG under any other name, as bitmaps.
class DocPng : public DocTest {};

TEST_F(DocPng, OpensPngFilesByExtensionAndByContent) {
  const std::vector<uint8_t> png = encodeRgbaPng(5, 3, SampleRgba());
  for (const char* name : {"a.png", "b.PNG", "c", "d.dll"}) dir.write(name, png);
  EXPECT_EQ(KindOfPath(Folder() + "a.png"), FileKind::PngFile);
  EXPECT_EQ(KindOfPath(Folder() + "b.PNG"), FileKind::PngFile);
  EXPECT_EQ(KindOfPath(Folder() + "c"), FileKind::Module);
  EXPECT_EQ(KindOfFile(Folder() + "c"), FileKind::PngFile);
  LoadBatch(Folder(), {"a.png", "b.PNG", "c", "d.dll"});
  ASSERT_EQ(doc->bitmaps.Count(), 4);
  EXPECT_EQ(doc->icons.Count(), 0);
  for (const ImageItem& item : doc->bitmaps) {
    EXPECT_EQ(item.bitCount, 32);
    EXPECT_EQ(item.width, 5);
  }
  // Turned into icons, the clear column is masked out.
  doc->OnConvertAllBitmaps();
  EXPECT_EQ(doc->icons.Count(), 4);
  EXPECT_EQ(doc->bitmaps.Count(), 0);
}

}  // namespace
}  // namespace glyph::test
