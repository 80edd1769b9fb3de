/*
 * Checks how the format asked for and the kind of an item together settle which file is written.
 * Plain tests cover the lookups by kind, name and extension and the rules that the format table
 * must keep. The fixture test then sends items through WriteItemAs and compares each file with one
 * made by calling the writer directly. An item of an unknown kind must be refused without leaving
 * a file.
 */
#include "writers/output_format.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "writers/image_file_writer.h"
#include "writers/png_file_writer.h"
#include "writers/writer_fixtures.h"

namespace glyph {
namespace {

using wtest::OwnedBitmap;
using wtest::OwnedIcon;
using wtest::readFile;

class OutputFormatTest : public wtest::WriterTest {};

TEST(OutputFormat, AFormatThatDoesNotTakeAKindWritesThatKindsOwnFile) {
  struct Case {
    OutputFormat asked;
    ImageKind kind;
    std::optional<OutputFormat> written;
    std::string_view extension;
  };
  const Case cases[] = {
      {OutputFormat::IconFile, ImageKind::Icon, OutputFormat::IconFile, "ico"},
      {OutputFormat::IconFile, ImageKind::Bitmap, OutputFormat::BitmapFile, "bmp"},
      {OutputFormat::BitmapFile, ImageKind::Icon, OutputFormat::IconFile, "ico"},
      {OutputFormat::BitmapFile, ImageKind::Bitmap, OutputFormat::BitmapFile, "bmp"},
      {OutputFormat::Png, ImageKind::Icon, OutputFormat::Png, "png"},
      {OutputFormat::Png, ImageKind::Bitmap, OutputFormat::Png, "png"},
      // A cursor's own file is a cursor file; PNG takes cursors as it takes icons.
      {OutputFormat::IconFile, ImageKind::Cursor, OutputFormat::CursorFile, "cur"},
      {OutputFormat::BitmapFile, ImageKind::Cursor, OutputFormat::CursorFile, "cur"},
      {OutputFormat::Png, ImageKind::Cursor, OutputFormat::Png, "png"},
      {OutputFormat::CursorFile, ImageKind::Icon, OutputFormat::IconFile, "ico"},
      {OutputFormat::CursorFile, ImageKind::Bitmap, OutputFormat::BitmapFile, "bmp"},
      // No format is made for a kind the model does not name: the asked format's extension.
      {OutputFormat::IconFile, static_cast<ImageKind>(9), std::nullopt, "ico"},
      {OutputFormat::Png, static_cast<ImageKind>(9), std::nullopt, "png"},
  };
  for (const Case& c : cases) {
    // Cast to numbers so that a failed check can print the pair.
    const int asked = static_cast<int>(c.asked);
    const int kind = static_cast<int>(c.kind);
    EXPECT_EQ(FormatForKind(c.asked, c.kind), c.written) << asked << " " << kind;
    EXPECT_EQ(ExtensionFor(c.asked, c.kind), c.extension) << asked << " " << kind;
  }
  EXPECT_EQ(kDefaultOutputFormat, OutputFormat::IconFile);
}

// PNG is refused as a command-line name yet accepted as an extension. Both searches compare whole
// words: a name with a trailing blank fails, and so do the extensions pn and pngx.
TEST(OutputFormat, CommandLineNamesMatchExactlyAndExtensionsInAnyCase) {
  EXPECT_EQ(OutputFormatNamed("ico"), OutputFormat::IconFile);
  EXPECT_EQ(OutputFormatNamed("png"), OutputFormat::Png);
  // "ico" writes bitmaps as bitmap files already; the bitmap file has no name of its own.
  for (const char* refused : {"bmp", "", "PNG", "Ico", "gif", "png "}) {
    EXPECT_EQ(OutputFormatNamed(refused), std::nullopt) << refused;
  }
  EXPECT_EQ(OutputFormatWithExtension("ico"), OutputFormat::IconFile);
  EXPECT_EQ(OutputFormatWithExtension("ICO"), OutputFormat::IconFile);
  EXPECT_EQ(OutputFormatWithExtension("bmp"), OutputFormat::BitmapFile);
  EXPECT_EQ(OutputFormatWithExtension("PNG"), OutputFormat::Png);
  EXPECT_EQ(OutputFormatWithExtension("pNg"), OutputFormat::Png);
  for (const char* none : {"", "dib", "pn", "pngx", "txt"}) {
    EXPECT_EQ(OutputFormatWithExtension(none), std::nullopt) << none;
  }
}

TEST(OutputFormat, TheTableNamesEachFormatOnceAndTakesItsOwnKind) {
  std::set<std::string_view> names;
  std::set<std::string_view> extensions;
  std::set<ImageKind> owners;
  for (const OutputFormatRow& row : OutputFormats()) {
    // Comparing addresses shows that the lookup returns the table's own row, not a copy. It also
    // catches a format listed twice, since the lookup can return just one of the two rows.
    EXPECT_EQ(&OutputFormatInfo(row.format), &row);
    EXPECT_TRUE(extensions.insert(row.extension).second) << row.extension;
    // Rows without a command-line name are left out, as two of them would count as duplicates of
    // each other.
    if (!row.commandLineName.empty()) {
      EXPECT_TRUE(names.insert(row.commandLineName).second) << row.commandLineName;
    }
    if (row.ownFileOf) {
      // takes is a set of kind bits. A kind's own format must have that kind's bit, or falling
      // back to it would lead to a format that does not take the item.
      EXPECT_NE(row.takes & KindBit(*row.ownFileOf), 0u) << row.extension;
      // A second own format for the same kind would make the fallback ambiguous.
      EXPECT_TRUE(owners.insert(*row.ownFileOf).second) << row.extension;
    }
    EXPECT_NE(row.write, nullptr);
  }
}

// The dispatcher adds nothing of its own: each item's file is byte for byte what the
// format's writer makes, the icon-file options included.
TEST_F(OutputFormatTest, WritesWhatTheFormatsWriterWrites) {
  OwnedIcon icon(wtest::patternIcon(16, 16, 8, 1));
  OwnedIcon large(wtest::patternIcon(256, 256, 32, 2));
  OwnedBitmap bitmap(wtest::makeBitmap(5, 3, 24, 1));
  const ImageItem iconItem = wtest::IconItemOf(icon.get(), 8);
  const ImageItem largeItem = wtest::IconItemOf(large.get(), 32);
  const ImageItem bitmapItem = wtest::BitmapItemOf(bitmap.get(), 24);
  // Changes the file of an icon with a side of 256 or more, here the large one.
  const IconFileOptions pngLarge{.pngLargeImages = true};

  struct Case {
    const char* name;
    OutputFormat asked;
    const ImageItem* item;
    IconFileOptions options;
    bool png;
  };
  const Case cases[] = {
      {"icon", OutputFormat::IconFile, &iconItem, {}, false},
      {"icon-as-bmp", OutputFormat::BitmapFile, &iconItem, {}, false},
      {"large", OutputFormat::IconFile, &largeItem, {}, false},
      {"large-packed", OutputFormat::IconFile, &largeItem, pngLarge, false},
      {"bitmap", OutputFormat::IconFile, &bitmapItem, pngLarge, false},
      {"icon-png", OutputFormat::Png, &iconItem, pngLarge, true},
      {"bitmap-png", OutputFormat::Png, &bitmapItem, {}, true},
  };
  for (const Case& c : cases) {
    const std::string written = dir.file(std::string(c.name) + ".out");
    const std::string expected = dir.file(std::string(c.name) + ".expected");
    ASSERT_TRUE(WriteItemAs(c.asked, *c.item, written, c.options)) << c.name;
    // The direct call picks the writer by hand. WritePngFile gets no options, so the icon-png case
    // also shows that pngLargeImages has no effect on a PNG file.
    const WriteResult direct = c.png ? WritePngFile(*c.item, expected)
                                     : WriteImageFile(*c.item, expected, c.options);
    ASSERT_TRUE(direct) << c.name;
    EXPECT_EQ(readFile(written), readFile(expected)) << c.name;
  }
  // If these were equal, the two large cases could match their expected files even though the
  // option did nothing.
  EXPECT_NE(readFile(dir.file("large.out")), readFile(dir.file("large-packed.out")));

  // A cursor asked for as an icon file is its own cursor file; as PNG, its picture.
  ImageItem cursor = iconItem;
  // The copy still refers to the icon's handle; the kind and hotspot alone make it a cursor item.
  cursor.kind = ImageKind::Cursor;
  cursor.hotspotX = 3;
  ASSERT_TRUE(WriteItemAs(OutputFormat::IconFile, cursor, dir.file("cursor.out")));
  ASSERT_TRUE(WriteCursorFile(cursor, dir.file("cursor.expected")));
  EXPECT_EQ(readFile(dir.file("cursor.out")), readFile(dir.file("cursor.expected")));
  ASSERT_TRUE(WriteItemAs(OutputFormat::Png, cursor, dir.file("cursor-png.out")));
  // The loop above wrote icon-png.out from the same handle, so equal bytes mean that the hotspot
  // leaves no trace in the PNG.
  EXPECT_EQ(readFile(dir.file("cursor-png.out")), readFile(dir.file("icon-png.out")));

  ImageItem unknown = iconItem;
  unknown.kind = static_cast<ImageKind>(9);
  // Covers a format that falls back to a kind's own file and one that takes icons, bitmaps and
  // cursors alike: neither may create the file for kind 9.
  for (OutputFormat asked : {OutputFormat::IconFile, OutputFormat::Png}) {
    const WriteResult result = WriteItemAs(asked, unknown, dir.file("cursor"));
    EXPECT_FALSE(result);
    EXPECT_EQ(result.reason, write_failure::kNotAPicture);
    EXPECT_FALSE(std::filesystem::exists(dir.file("cursor")));
  }
}

}  // namespace
}  // namespace glyph
