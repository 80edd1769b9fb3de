#include "writers/png_file_writer.h"

#include "formats/images/icon_composite.h"
#include "formats/images/png_encoder.h"
#include "win32/images/image_handles.h"
#include "writers/encode_failure.h"
#include "writers/output_file.h"

namespace glyph {
namespace {

// The picture's error (too large for the buffer limit, say) is kept, so that the save says
// why it failed.
Result<std::vector<uint8_t>> encoded(const Result<RgbaPixels>& picture, PngForm form = PngForm::Smallest) {
  if (!picture) return picture.error();
  return encodePng(*picture, form);
}

Error noPicture() { return Error{ErrorCode::NotFound, write_failure::kUnreadable}; }

// Whether a stored PNG stream is 8-bit RGBA: bit depth and colour type in its IHDR chunk,
// which comes first (the decoder has checked that it does).
bool IsRgba8(const std::vector<uint8_t>& png) {
  constexpr size_t kBitDepth = 8 + 8 + 8;  // signature, chunk length and type, width, height
  return png.size() > kBitDepth + 1 && png[kBitDepth] == 8 && png[kBitDepth + 1] == 6;
}

}  // namespace

Result<std::vector<uint8_t>> PngOfIconImage(const IconImage& icon) {
  if (!icon.storedPng.empty()) return icon.storedPng;  // as stored, as other tools copy it
  return encoded(compositeIcon(icon));
}

Result<std::vector<uint8_t>> PngOfDib(const Dib& bitmap) { return encoded(bitmapPixels(bitmap)); }

Result<std::vector<uint8_t>> PngOfIcon(HICON icon) {
  const IconImage* object = FindIcon(icon);
  if (object == nullptr) return noPicture();
  return PngOfIconImage(*object);
}

Result<std::vector<uint8_t>> PngImageForIconFile(HICON icon) {
  const IconImage* object = FindIcon(icon);
  if (object == nullptr) return noPicture();
  // A stored stream goes in as it is only when it is already what icon files hold; its
  // size is the picture's, which it was decoded to.
  if (IsRgba8(object->storedPng)) return object->storedPng;
  return encoded(compositeIcon(*object), PngForm::Rgba);
}

Result<std::vector<uint8_t>> PngOfBitmap(HBITMAP bitmap) {
  const Dib* object = FindBitmap(bitmap);
  if (object == nullptr) return noPicture();
  return PngOfDib(*object);
}

WriteResult WritePngFile(const ImageItem& item, const std::string& path) {
  Result<std::vector<uint8_t>> png = noPicture();
  switch (item.kind) {
    case ImageKind::Icon:
    case ImageKind::Cursor:
      png = PngOfIcon(item.handle);
      break;
    case ImageKind::Bitmap:
      png = PngOfBitmap(item.handle);
      break;
    default:
      return WriteResult::Failure(write_failure::kNotAPicture);
  }
  if (!png) return EncodeFailure(png.error());
  // Through the same output path as the other writers: replaced whole, never half-written.
  OutputFile output(path);
  output.Write(*png);
  return output.Finish();
}

}  // namespace glyph
