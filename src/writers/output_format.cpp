/*
 * Chooses the format and the writer for a picture from one constant table. Lookups by command-line
 * name or by extension give an OutputFormat; FormatForKind then settles whether that format can
 * hold the picture's kind or the kind's own file is used. ExtensionFor and WriteItemAs both go
 * through FormatForKind, so the name given to a file and the bytes put in it agree.
 */
#include "writers/output_format.h"

#include <array>

#include "formats/bytes/ascii_case.h"
#include "writers/image_file_writer.h"
#include "writers/png_file_writer.h"

namespace glyph {
namespace {

// The table holds plain function pointers of one signature, so this adapter unpacks the handle and
// depth that WriteIconFile wants.
WriteResult WriteIconItem(const ImageItem& item, const std::string& path, const IconFileOptions& options) {
  return WriteIconFile(item.handle, item.bitCount, path, options);
}

WriteResult WriteBitmapItem(const ImageItem& item, const std::string& path, const IconFileOptions&) {
  return WriteBitmapFile(item, path);
}

WriteResult WriteCursorItem(const ImageItem& item, const std::string& path, const IconFileOptions& options) {
  return WriteCursorFile(item, path, options);
}

WriteResult WritePngItem(const ImageItem& item, const std::string& path, const IconFileOptions&) {
  return WritePngFile(item, path);
}

// The one table of output formats, indexed by OutputFormat. The bitmap file and the cursor
// file are no values of --format: "ico" writes a bitmap or a cursor as one already.
constexpr std::array<OutputFormatRow, 4> kFormats{{
    {OutputFormat::IconFile, "ico", "ico", KindBit(ImageKind::Icon), ImageKind::Icon, WriteIconItem},
    {OutputFormat::BitmapFile, "", "bmp", KindBit(ImageKind::Bitmap), ImageKind::Bitmap, WriteBitmapItem},
    {OutputFormat::Png, "png", "png",
     KindBit(ImageKind::Icon) | KindBit(ImageKind::Bitmap) | KindBit(ImageKind::Cursor), std::nullopt,
     WritePngItem},
    {OutputFormat::CursorFile, "", "cur", KindBit(ImageKind::Cursor), ImageKind::Cursor, WriteCursorItem},
}};

// Checked at compile time, since a row out of place would make OutputFormatInfo return another
// format's writer without any error.
constexpr bool RowsInEnumOrder() {
  for (size_t i = 0; i < kFormats.size(); ++i) {
    if (static_cast<size_t>(kFormats[i].format) != i) return false;
  }
  return true;
}
static_assert(RowsInEnumOrder(), "OutputFormatInfo indexes the table by the enumeration");

}  // namespace

std::span<const OutputFormatRow> OutputFormats() { return kFormats; }

// There is no range check: format must be one of the enumerators that have a row.
const OutputFormatRow& OutputFormatInfo(OutputFormat format) { return kFormats[static_cast<size_t>(format)]; }

std::optional<OutputFormat> OutputFormatNamed(std::string_view commandLineName) {
  // Rows not offered on the command line have an empty name, so without this test an empty
  // argument would match the bitmap row.
  if (commandLineName.empty()) return std::nullopt;
  for (const OutputFormatRow& row : kFormats) {
    if (row.commandLineName == commandLineName) return row.format;
  }
  return std::nullopt;
}

std::optional<OutputFormat> OutputFormatWithExtension(std::string_view extension) {
  for (const OutputFormatRow& row : kFormats) {
    if (equalIgnoringAsciiCase(row.extension, extension)) return row.format;
  }
  return std::nullopt;
}

std::optional<OutputFormat> FormatForKind(OutputFormat asked, ImageKind kind) {
  // PNG takes icons, bitmaps and cursors alike, so asking for it is honoured for all three.
  if ((OutputFormatInfo(asked).takes & KindBit(kind)) != 0) return asked;
  // A bitmap asked for as IconFile comes here, as that row takes only icons, and the row owned by
  // bitmaps gives BitmapFile. The PNG row owns no kind and is never a fallback.
  for (const OutputFormatRow& row : kFormats) {
    if (row.ownFileOf == kind) return row.format;
  }
  return std::nullopt;
}

std::string_view ExtensionFor(OutputFormat asked, ImageKind kind) {
  // A cursor asked for as IconFile gives "cur", while a kind without a format falls back to "ico".
  return OutputFormatInfo(FormatForKind(asked, kind).value_or(asked)).extension;
}

WriteResult WriteItemAs(OutputFormat asked, const ImageItem& item, const std::string& path,
                        const IconFileOptions& options) {
  const std::optional<OutputFormat> format = FormatForKind(asked, item.kind);
  if (!format) return WriteResult::Failure(write_failure::kNotAPicture);
  // The writer comes from the settled format, not from asked, which may not take this kind.
  return OutputFormatInfo(*format).write(item, path, options);
}

}  // namespace glyph
