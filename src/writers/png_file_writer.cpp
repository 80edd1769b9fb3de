#include "writers/png_file_writer.h"

#include "formats/images/icon_composite.h"
#include "formats/images/png_encoder.h"
#include "win32/images/image_handles.h"
#include "writers/output_file.h"

namespace glyph {
namespace {

std::optional<std::vector<uint8_t>> encoded(const Result<RgbaPixels>& picture,
                                            PngForm form = PngForm::Smallest) {
  if (!picture) return std::nullopt;
  auto png = encodePng(*picture, form);
  if (!png) return std::nullopt;
  return std::move(png).value();
}

// Whether a stored PNG stream is 8-bit RGBA: bit depth and colour type in its IHDR chunk,
// which comes first (the decoder has checked that it does).
bool IsRgba8(const std::vector<uint8_t>& png) {
  constexpr size_t kBitDepth = 8 + 8 + 8;  // signature, chunk length and type, width, height
  return png.size() > kBitDepth + 1 && png[kBitDepth] == 8 && png[kBitDepth + 1] == 6;
}

}  // namespace

std::optional<std::vector<uint8_t>> PngOfIconImage(const IconImage& icon) {
  if (!icon.storedPng.empty()) return icon.storedPng;  // as stored, as other tools copy it
  return encoded(compositeIcon(icon));
}

std::optional<std::vector<uint8_t>> PngOfDib(const Dib& bitmap) { return encoded(bitmapPixels(bitmap)); }

std::optional<std::vector<uint8_t>> PngOfIcon(HICON icon) {
  const IconImage* object = FindIcon(icon);
  if (object == nullptr) return std::nullopt;
  return PngOfIconImage(*object);
}

std::optional<std::vector<uint8_t>> PngImageForIconFile(HICON icon) {
  const IconImage* object = FindIcon(icon);
  if (object == nullptr) return std::nullopt;
  // A stored stream goes in as it is only when it is already what icon files hold; its
  // size is the picture's, which it was decoded to.
  if (IsRgba8(object->storedPng)) return object->storedPng;
  return encoded(compositeIcon(*object), PngForm::Rgba);
}

std::optional<std::vector<uint8_t>> PngOfBitmap(HBITMAP bitmap) {
  const Dib* object = FindBitmap(bitmap);
  if (object == nullptr) return std::nullopt;
  return PngOfDib(*object);
}

WriteResult WritePngFile(const ImageItem& item, const std::string& path) {
  std::optional<std::vector<uint8_t>> png;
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
  if (!png) return WriteResult::Failure(write_failure::kUnreadable);
  // Through the same output path as the other writers: replaced whole, never half-written.
  OutputFile output(path);
  output.Write(*png);
  return output.Finish();
}

}  // namespace glyph
