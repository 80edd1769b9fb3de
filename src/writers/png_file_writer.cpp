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

}  // namespace

std::optional<std::vector<uint8_t>> PngOfIcon(HICON icon) {
  const IconImage* object = FindIcon(icon);
  if (object == nullptr) return std::nullopt;
  return encoded(compositeIcon(*object));
}

std::optional<std::vector<uint8_t>> PngImageForIconFile(HICON icon) {
  const IconImage* object = FindIcon(icon);
  if (object == nullptr) return std::nullopt;
  return encoded(compositeIcon(*object), PngForm::Rgba);
}

std::optional<std::vector<uint8_t>> PngOfBitmap(HBITMAP bitmap) {
  const Dib* object = FindBitmap(bitmap);
  if (object == nullptr) return std::nullopt;
  return encoded(bitmapPixels(*object));
}

WriteResult WritePngFile(const ImageItem& item, const std::string& path) {
  std::optional<std::vector<uint8_t>> png;
  switch (item.kind) {
    case ImageKind::Icon: png = PngOfIcon(item.handle); break;
    case ImageKind::Bitmap: png = PngOfBitmap(item.handle); break;
    default: return WriteResult::Failure(write_failure::kNotAPicture);
  }
  if (!png) return WriteResult::Failure(write_failure::kUnreadable);
  // Through the same output path as the other writers: replaced whole, never half-written.
  OutputFile output(path);
  output.Write(*png);
  return output.Finish();
}

}  // namespace glyph
