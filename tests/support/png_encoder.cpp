/*
 * Encodes pictures to PNG in a byte vector through libpng. encodePng copies the options into
 * libpng's own structures, then writes header, rows and end; an error raised by libpng during the
 * writing jumps back and turns into an empty result. encodeRgbaPng cuts a flat buffer into rows
 * and goes through the same path.
 */
#include "support/png_encoder.h"

#include <png.h>

namespace glyph::test {
namespace {

// libpng calls this with successive pieces of the file; the io pointer is the vector passed to
// png_set_write_fn.
void appendTo(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

}  // namespace

std::vector<uint8_t> encodePng(const PngPicture& picture) {
  std::vector<uint8_t> out;
  // Everything setjmp may come back to is set up before it, so nothing is lost on the jump.
  std::vector<png_color> palette;
  for (const auto& c : picture.palette) palette.push_back({c[0], c[1], c[2]});
  std::vector<png_byte> alphas(picture.paletteAlpha.begin(), picture.paletteAlpha.end());
  png_color_16 key{};
  if (picture.transparentColour) {
    // Element 0 fills both gray and red, since libpng uses gray for grey pictures and the three
    // colours for RGB ones.
    key.gray = (*picture.transparentColour)[0];
    key.red = (*picture.transparentColour)[0];
    key.green = (*picture.transparentColour)[1];
    key.blue = (*picture.transparentColour)[2];
  }
  std::vector<png_bytep> rows;
  for (const auto& row : picture.rows) rows.push_back(const_cast<png_bytep>(row.data()));

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, appendTo, nullptr);
  png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, picture.colourType,
               picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (picture.compressionLevel >= 0) png_set_compression_level(png, picture.compressionLevel);
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (!alphas.empty()) png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
  if (picture.transparentColour) png_set_tRNS(png, info, nullptr, 0, &key);
  png_write_info(png, info);
  // Reads height row pointers, so the picture needs that many rows, each long enough for its width
  // and depth.
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<uint8_t> encodeRgbaPng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba,
                                   int compressionLevel) {
  PngPicture picture;
  picture.width = width;
  picture.height = height;
  picture.compressionLevel = compressionLevel;
  // Widened before multiplying, as a width of 0x40000000 times 4 would wrap to 0 in 32 bits.
  const size_t stride = size_t{width} * 4;
  for (uint32_t y = 0; y < height; ++y) {
    const auto* row = rgba.data() + y * stride;
    picture.rows.emplace_back(row, row + stride);
  }
  return encodePng(picture);
}

}  // namespace glyph::test
