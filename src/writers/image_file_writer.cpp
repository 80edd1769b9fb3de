/*
 * Writes one picture to a file of its own kind by finding the image behind the item's handle,
 * encoding it in memory and handing the bytes to OutputFile. Icons and cursors share one path,
 * told apart only by whether a hotspot is passed along, and may be stored as PNG when large;
 * bitmaps go straight to their own encoder.
 */
#include "writers/image_file_writer.h"

#include "formats/images/dib_encoder.h"
#include "formats/images/icon_composite.h"
#include "formats/images/icon_file_encoder.h"
#include "win32/images/image_handles.h"
#include "writers/encode_failure.h"
#include "writers/output_file.h"
#include "writers/png_file_writer.h"

namespace glyph {
namespace {

WriteResult WriteEncoded(const Result<std::vector<uint8_t>>& file, const std::string& path) {
  // An encoding error returns before OutputFile is constructed, so the path is not touched.
  if (!file) return EncodeFailure(file.error());
  OutputFile output(path);
  // The result of a write is not checked here, because OutputFile keeps a failure until Finish
  // reports it.
  output.Write(*file);
  return output.Finish();
}

// A large icon stored as PNG: the directory, its one entry, and the PNG stream.
WriteResult WritePngIconFile(HICON icon, PictureSize size, const std::string& path,
                             std::optional<CursorHotspot> cursor) {
  const Result<std::vector<uint8_t>> png = PngImageForIconFile(icon);
  if (!png) return EncodeFailure(png.error());
  return WriteEncoded(encodePngIconFile(*png, size.width, size.height, cursor), path);
}

// An icon or cursor file of one image; large images stored as PNG when options ask for it.
WriteResult WriteOneImageFile(HICON icon, uint16_t bitsPerPixel, const std::string& path,
                              const IconFileOptions& options, std::optional<CursorHotspot> cursor) {
  const IconImage* image = FindIcon(icon);
  if (image == nullptr) return WriteResult::Failure(write_failure::kUnreadable);
  if (options.pngLargeImages) {
    const PictureSize size = iconSize(*image);
    // One long side is enough: with a minimum of 256, a 256 x 64 image is stored as PNG. On that
    // path bitsPerPixel is not used, since the PNG is made from the icon handle alone.
    if (size.width >= kPngIconMinSide || size.height >= kPngIconMinSide) {
      return WritePngIconFile(icon, size, path, cursor);
    }
  }
  return WriteEncoded(encodeIconFile(*image, bitsPerPixel, cursor), path);
}

}  // namespace

WriteResult WriteImageFile(const ImageItem& item, const std::string& path, const IconFileOptions& options) {
  switch (item.kind) {
    case ImageKind::Icon:
      return WriteIconFile(item.handle, item.bitCount, path, options);
    case ImageKind::Bitmap:
      return WriteBitmapFile(item, path);
    case ImageKind::Cursor:
      return WriteCursorFile(item, path, options);
  }
  // Reached by a kind outside the three cases, before any file is opened.
  return WriteResult::Failure(write_failure::kNotAPicture);
}

WriteResult WriteIconFile(HICON icon, uint16_t bitsPerPixel, const std::string& path,
                          const IconFileOptions& options) {
  // The empty hotspot is what makes this an icon file and not a cursor file.
  return WriteOneImageFile(icon, bitsPerPixel, path, options, std::nullopt);
}

// The kind is not checked here: the handle must find an icon image, and the hotspot is taken from
// item as it stands.
WriteResult WriteCursorFile(const ImageItem& item, const std::string& path, const IconFileOptions& options) {
  return WriteOneImageFile(item.handle, item.bitCount, path, options,
                           CursorHotspot{item.hotspotX, item.hotspotY});
}

WriteResult WriteBitmapFile(const ImageItem& item, const std::string& path) {
  const Dib* bitmap = FindBitmap(item.handle);
  if (bitmap == nullptr) return WriteResult::Failure(write_failure::kUnreadable);
  return WriteEncoded(encodeBitmapFile(*bitmap, item.bitCount), path);
}

}  // namespace glyph
