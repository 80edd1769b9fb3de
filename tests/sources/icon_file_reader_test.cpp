/*
 * Checks how an icon file's directory becomes items in two lists: one that owns a handle for each
 * image that can be used, and one of standard icons that repeats the handle of the best 32x32
 * image. Files are built from entries whose fields can be falsified, written to disk and read. A
 * bad directory refuses the whole file, while a bad entry costs only its own image as long as
 * another one is sound. Reading appends to the lists, so a test that reads several files has to
 * empty them in between.
 */
#include "sources/icon_file_reader.h"

#include <gtest/gtest.h>

#include "win32/files/file_error.h"
#include "win32/images/image_handles.h"
#include "writers/writer_fixtures.h"

namespace glyph {
namespace {

using wtest::Bytes;
using wtest::IcoEntry;

class IconFileReaderTest : public wtest::WriterTest {
 protected:
  // The handles are released through icons alone. The items in standard carry the same handles, so
  // that list is just cleared; destroying it too would release them twice.
  void TearDown() override {
    wtest::DestroyIcons(icons);
    standard.Clear();
    wtest::WriterTest::TearDown();
  }
  bool read(const Bytes& file) { return ReadIconFile(dir.write("file.ico", file), icons, standard); }

  ImageItemList icons;
  ImageItemList standard;
};

IcoEntry entry(int side, uint16_t bitCount, uint32_t seed = 1) {
  return wtest::entryFor(wtest::patternIcon(side, side, bitCount, seed));
}

TEST_F(IconFileReaderTest, RefusesWhatIsNoIconDirectory) {
  const Bytes good = wtest::icoFile({entry(16, 8)});
  Bytes reserved = good;
  reserved[0] = 1;
  // The optional arguments of icoFile set the directory's type and its stated count, whatever the
  // entries are. Five bytes is one short of the 6-byte directory header.
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"cursor file (type 2)", wtest::icoFile({entry(16, 8)}, 2)},
      {"count 0", wtest::icoFile({entry(16, 8)}, 1, 0)},
      {"reserved not 0", reserved},
      {"five bytes", Bytes(good.begin(), good.begin() + 5)},
      {"empty file", Bytes()},
  };
  // The lists are not cleared between cases, so an item left by any refused file would also show
  // up in the later ones.
  for (const auto& [name, file] : cases) {
    EXPECT_FALSE(read(file)) << name;
    EXPECT_EQ(icons.Count(), 0) << name;
    EXPECT_EQ(standard.Count(), 0) << name;
  }
}

TEST_F(IconFileReaderTest, EveryImageBecomesAnItemOfOneGroupAndTheBest32x32IsStandard) {
  // An entry of zero length gives no item, so four entries add three: 7 + 3 = 10 below, with the
  // 32x32 images at 8 and 9.
  IcoEntry empty = entry(48, 8);
  empty.bytesInRes = 0;
  const std::string path = dir.write("three.ico",
                                     wtest::icoFile({entry(16, 4), empty, entry(32, 8), entry(32, 32)}));
  for (int i = 0; i < 7; ++i) icons.Append(ImageItem{});  // items of earlier files, no handles
  ASSERT_TRUE(ReadIconFile(path, icons, standard));
  ASSERT_EQ(icons.Count(), 10);
  for (int32_t i = 7; i < 10; ++i) {
    // The group number is the count of items already in the list when the file is read, the same
    // for all its images.
    EXPECT_EQ(icons.At(i).groupIndex, 7);
    EXPECT_EQ(icons.At(i).kind, ImageKind::Icon);
    EXPECT_EQ(icons.At(i).SourcePath(), path);
    EXPECT_NE(icons.At(i).handle, 0u);
  }
  EXPECT_EQ(icons.At(7).width, 16);
  EXPECT_EQ(icons.At(7).bitCount, 4);
  EXPECT_EQ(icons.At(8).bitCount, 8);
  ASSERT_EQ(standard.Count(), 1);
  // Both 32x32 images qualify; the 32-bit one wins over the 8-bit one, and its handle is shared.
  EXPECT_EQ(standard.At(0).handle, icons.At(9).handle);
  EXPECT_EQ(standard.At(0).bitCount, 32);
  // Takes out the seven placeholders, which have no handle, so that teardown releases only real
  // icons. The first item is removed each time because the rest move up.
  for (int i = 0; i < 7; ++i) icons.Remove(&icons.At(0));
}

TEST_F(IconFileReaderTest, NoStandardIconWithout32x32) {
  ASSERT_TRUE(read(wtest::icoFile({entry(16, 8), entry(48, 8)})));
  EXPECT_EQ(icons.Count(), 2);
  EXPECT_EQ(standard.Count(), 0);
}

// Width and height 0 stand for 256; a bit count of 0 is the image's own depth, whatever
// the colour count says; planes 0 become 1.
TEST_F(IconFileReaderTest, EntryFieldsAreTakenAsTheFormatMeansThem) {
  IcoEntry big = entry(256, 32);
  IcoEntry sixteen = entry(16, 4);
  sixteen.bitCount = 0;
  sixteen.colorCount = 16;
  sixteen.planes = 0;
  IcoEntry none = entry(16, 8);
  // With depth and colour count both 0, only the image itself can supply the 8 expected below.
  none.bitCount = 0;
  none.colorCount = 0;
  ASSERT_TRUE(read(wtest::icoFile({big, sixteen, none})));
  ASSERT_EQ(icons.Count(), 3);
  EXPECT_EQ(icons.At(0).width, 256);
  EXPECT_EQ(icons.At(0).height, 256);
  EXPECT_EQ(icons.At(1).bitCount, 4);
  EXPECT_EQ(icons.At(1).planes, 1);
  EXPECT_EQ(icons.At(2).bitCount, 8) << "an 8-bit image, not the colour count's 32";
}

TEST_F(IconFileReaderTest, DirectoryClaimingMoreEntriesThanTheFileHoldsKeepsTheCompleteOnes) {
  // Two entries and their images, but the directory says 40 and ends in the middle of a
  // third entry.
  Bytes file = wtest::icoFile({entry(32, 8), entry(16, 4)}, 1, 40);
  // The 6-byte header and two 16-byte entries end at byte 38, where the images begin.
  const Bytes head(file.begin(), file.begin() + 38);
  ASSERT_TRUE(read(file));
  EXPECT_EQ(icons.Count(), 2);
  ASSERT_EQ(standard.Count(), 1);
  wtest::DestroyIcons(icons);
  standard.Clear();

  Bytes cut = head;  // directory and entries, then ten bytes of a third entry
  // Both entries are complete, but their images start at byte 38 or later and run past byte 48, so
  // no image is left and the read fails.
  cut.resize(48, 0);
  EXPECT_FALSE(read(cut)) << "entries without their images";
}

// An entry whose image does not lie inside the file is refused; the others stay.
TEST_F(IconFileReaderTest, ImagePastTheEndOfTheFileIsRefusedAlone) {
  const IcoEntry a = entry(16, 8, 1);
  const IcoEntry b = entry(16, 4, 2);
  const Bytes sound = wtest::icoFile({a, b});
  const auto size = static_cast<int64_t>(sound.size());
  // The image of b is written last, so it starts its own length before the end of the file.
  const auto bAt = size - static_cast<int64_t>(b.image.size());
  struct Case {
    const char* name;
    int64_t bytes;
    int64_t offset;
    int expected;
  };
  // The expected count includes a, so 1 means that b alone was refused. The wrapping cases need
  // sums wider than 32 bits: 0xFFFFFFF0 + 64 would wrap to 48, inside the file, and 0xFFFFFFFF +
  // bAt would wrap to bAt - 1.
  const Case cases[] = {
      {"ends exactly at the end", static_cast<int64_t>(b.image.size()), bAt, 2},
      {"one byte past", static_cast<int64_t>(b.image.size()) + 1, bAt, 1},
      {"starts at the end", 16, size, 1},
      {"offset wraps", 64, 0xFFFFFFF0, 1},
      {"size wraps", 0xFFFFFFFF, bAt, 1},
  };
  for (const Case& c : cases) {
    IcoEntry changed = b;
    changed.bytesInRes = c.bytes;
    changed.imageOffset = c.offset;
    ASSERT_EQ(read(wtest::icoFile({a, changed})), c.expected > 0) << c.name;
    EXPECT_EQ(icons.Count(), c.expected) << c.name;
    wtest::DestroyIcons(icons);
    standard.Clear();
  }
}

// Entries that name one image again and again all list it, sharing one decoded picture;
// entries that name ever other lengths of the same data (each a distinct image) may claim
// no more bytes together than the file holds.
TEST_F(IconFileReaderTest, EntriesNamingOneImageShareItAndDistinctOnesCannotOutgrowTheFile) {
  const IcoEntry image = entry(32, 32);
  // Builds a file of count entries that all point at one image stored right after the directory;
  // for 100 entries that is byte 6 + 1600 = 1606. With everOtherLength, entry i claims i bytes
  // less than the full image, so no two entries name the same range.
  const auto share = [&](int count, bool everOtherLength) {
    std::vector<IcoEntry> entries(static_cast<size_t>(count), image);
    const uint32_t dataAt = 6 + 16 * static_cast<uint32_t>(count);
    for (size_t i = 0; i < entries.size(); ++i) {
      entries[i].imageOffset = dataAt;
      if (everOtherLength) entries[i].bytesInRes = static_cast<int64_t>(image.image.size() - i);
    }
    Bytes file = wtest::icoFile(entries);
    // Cuts off the image copies that icoFile wrote for the entries, leaving the directory; a
    // single copy is then appended at dataAt.
    file.resize(dataAt);
    file.insert(file.end(), image.image.begin(), image.image.end());
    return file;
  };
  const uint64_t before = LiveImageBytes();
  ASSERT_TRUE(read(share(2000, false)));
  EXPECT_EQ(icons.Count(), 2000) << "a valid file that names one image twice keeps both";
  const uint64_t shared = LiveImageBytes() - before;
  ImageItemList one, oneStandard;
  ASSERT_TRUE(ReadIconFile(dir.write("one.ico", wtest::icoFile({image})), one, oneStandard));
  // The 2000 items are still alive here, so their share is subtracted as well to leave what one
  // lone icon costs.
  const uint64_t single = LiveImageBytes() - before - shared;
  EXPECT_GT(single, 0u);
  EXPECT_EQ(shared, single) << "the 2000 items hold one decoded picture between them";
  wtest::DestroyIcons(one);

  wtest::DestroyIcons(icons);
  const Bytes lengths = share(100, true);
  ASSERT_TRUE(read(lengths));
  EXPECT_GE(icons.Count(), 1);
  // Each entry claims at least the image size less 99 bytes. Multiplying the icon count by
  // slightly less than that gives a lower bound on the bytes claimed together, which must fit in
  // the file.
  EXPECT_LE(static_cast<size_t>(icons.Count()) * (image.image.size() - 100), lengths.size());
}

TEST_F(IconFileReaderTest, BrokenImageIsLostAloneAndPngIsAlways32Bits) {
  GLYPHCRATE_NEEDS_CORPUS();
  IcoEntry broken = entry(16, 8);
  broken.image[14] = 3;  // biBitCount 3
  IcoEntry png = entry(16, 8);
  png.image = wtest::readFile((wtest::sharedCorpus() / "ico/hopper_draw.ico").string());
  ASSERT_GT(png.image.size(), 22u) << "the fixture is not an icon file";
  // Drops the 6-byte header and one 16-byte entry, 22 bytes, to leave the bare image data.
  png.image.erase(png.image.begin(), png.image.begin() + 22);
  // The entry states 8 bits, yet 32 is expected below: for a PNG the stated depth does not count.
  png.bitCount = 8;
  ASSERT_TRUE(read(wtest::icoFile({broken, png})));
  ASSERT_EQ(icons.Count(), 1);
  EXPECT_EQ(icons.At(0).bitCount, 32) << "its alpha must survive a save";
}

TEST_F(IconFileReaderTest, FileThatCannotBeOpenedRaisesTheErrorWithItsPath) {
  const std::string missing = dir.file("missing.ico");
  // A directory's path must raise the same error as a missing file, though it does exist.
  for (const std::string& path : {missing, dir.path().string()}) {
    try {
      ReadIconFile(path, icons, standard);
      ADD_FAILURE() << "no error for " << path;
    } catch (const FileOpenError& error) {
      EXPECT_EQ(error.path(), path);
    }
  }
  EXPECT_EQ(icons.Count(), 0);
}

}  // namespace
}  // namespace glyph
